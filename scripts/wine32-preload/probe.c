/* Tells how this machine runs 32-bit x86 programs: exit status 0 when the kernel runs them
 * itself (uname says x86_64 to a 32-bit program there), 1 when they run under emulation
 * (qemu-i386 reports i686). A program that cannot start at all gives the shell's 126. */

struct utsname_block {
    char field[6][65];
};

static long sys1(long number, long a) {
    long result;
    __asm__ volatile("int $0x80" : "=a"(result) : "0"(number), "b"(a) : "memory");
    return result;
}

enum { SYS_exit = 1, SYS_newuname = 122, MACHINE = 4 };

void _start(void) {
    struct utsname_block names;
    const char *native = "x86_64";
    int status = 1;
    if (sys1(SYS_newuname, (long)&names) == 0) {
        const char *machine = names.field[MACHINE];
        int i = 0;
        while (native[i] && machine[i] == native[i])
            ++i;
        status = native[i] == 0 && machine[i] == 0 ? 0 : 1;
    }
    sys1(SYS_exit, status);
    for (;;) {
    }
}
