/* Address-space reservation for Wine's 32-bit loader under qemu-i386 user emulation.
 *
 * Wine's own preloader reserves the ranges Windows programs expect (low memory for the
 * program and its DLLs, the top of the 32-bit space for top-down allocations and shared
 * heaps) before the loader's libraries are mapped, and hands the list to Wine through the
 * loader's exported pointer `wine_main_preload_info`. Debian ships no preloader, so the
 * 32-bit ntdll reserves the space itself: it asks for each range and halves every range it
 * cannot get down to 64 KiB. Under qemu every refused address hint costs a slow search,
 * and a process start takes about a minute.
 *
 * This library, loaded through LD_PRELOAD by the binfmt wrapper, does the preloader's job
 * from a constructor, which runs before ntdll is loaded:
 *   0x00010000-0x30000000  program images, DLLs and low allocations (qemu keeps the guest's
 *                          stack and libraries just below 0x40000000, so stop short of it;
 *                          Wine's loader itself sits at 0x7d000000)
 *   0x7f000000-0xfffff000  top-down allocations, shared heap, the top of the address space
 * and publishes them. Each range is reserved only where it is wholly free (an address hint,
 * never MAP_FIXED, so nothing already mapped is touched); a range that cannot be had is
 * split in halves down to 16 MiB, and whatever was got is published.
 *
 * In a program that is not Wine's loader (no `wine_main_preload_info`) it reserves nothing.
 * In every program it removes LD_PRELOAD from the environment, so that 64-bit programs
 * started from here (wineserver, wine64) never see a 32-bit library in it.
 *
 * Built with `gcc -m32 -shared -fPIC -nostdlib`: no 32-bit C library is needed, the two
 * system calls are made directly. */

typedef unsigned int size_t32;

struct wine_preload_info {
    void *addr;
    size_t32 size;
};

/* Defined and exported by Wine's loader; absent (null) in any other program. */
extern const struct wine_preload_info *wine_main_preload_info __attribute__((weak));

enum { MAX_RANGES = 64, MIN_SPLIT = 0x01000000 };

static struct wine_preload_info reserved[MAX_RANGES + 1]; /* ends with { 0, 0 } */
static int reserved_count;

/* i386 Linux system calls through int 0x80. The old mmap call takes its six arguments in a
 * block, which keeps %ebp (the sixth-argument register of mmap2) out of the inline assembly. */
enum { SYS_munmap = 91, SYS_old_mmap = 90 };
enum { PROT_NONE = 0, MAP_PRIVATE = 0x02, MAP_ANONYMOUS = 0x20, MAP_NORESERVE = 0x4000 };

static long sys1(long number, long a) {
    long result;
    __asm__ volatile("int $0x80" : "=a"(result) : "0"(number), "b"(a) : "memory");
    return result;
}

static long sys2(long number, long a, long b) {
    long result;
    __asm__ volatile("int $0x80" : "=a"(result) : "0"(number), "b"(a), "c"(b) : "memory");
    return result;
}

static void *map_reserved(unsigned long address, unsigned long length) {
    unsigned long block[6] = {address, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                              (unsigned long)-1, 0};
    return (void *)sys1(SYS_old_mmap, (long)block);
}

static int mapping_failed(void *result) {
    return (unsigned long)result >= (unsigned long)-4095;
}

static void record(unsigned long address, unsigned long length) {
    if (reserved_count > 0) {
        struct wine_preload_info *last = &reserved[reserved_count - 1];
        if ((unsigned long)last->addr + last->size == address) { /* keep the list short */
            last->size += length;
            return;
        }
    }
    reserved[reserved_count].addr = (void *)address;
    reserved[reserved_count].size = length;
    ++reserved_count;
}

/* Takes [address, address + length) where it is free, in ascending order of address. */
static void reserve(unsigned long address, unsigned long length) {
    void *got = map_reserved(address, length);
    if (!mapping_failed(got)) {
        if ((unsigned long)got == address) {
            record(address, length);
            return;
        }
        sys2(SYS_munmap, (long)got, (long)length); /* placed elsewhere: not what was asked */
    }
    if (length < 2 * MIN_SPLIT || reserved_count >= MAX_RANGES - 1)
        return;
    unsigned long half = (length / 2) & ~0xffffUL;
    reserve(address, half);
    reserve(address + half, length - half);
}

static int is_ld_preload(const char *entry) {
    const char *name = "LD_PRELOAD=";
    for (; *name; ++name, ++entry)
        if (*entry != *name)
            return 0;
    return 1;
}

static void remove_ld_preload(char **environment) {
    char **to = environment;
    for (char **from = environment; *from; ++from)
        if (!is_ld_preload(*from))
            *to++ = *from;
    *to = 0;
}

/* The dynamic loader calls constructors of preloaded libraries with (argc, argv, envp). */
__attribute__((constructor)) static void reserve_for_wine(int argc, char **argv, char **environment) {
    (void)argc;
    (void)argv;
    if (environment)
        remove_ld_preload(environment);
    if (!&wine_main_preload_info)
        return;
    reserve(0x00010000UL, 0x30000000UL - 0x00010000UL);
    reserve(0x7f000000UL, 0xfffff000UL - 0x7f000000UL);
    if (reserved_count > 0)
        wine_main_preload_info = reserved;
}
