/* The binfmt_misc interpreter for 32-bit x86 programs: runs them under qemu-i386 with the
 * address-space reservation library preloaded. Registered with the P flag, so the kernel
 * passes: wrapper <path of program> <program's argv[0]> <arguments...>.
 * QEMU and PRELOAD are compiled in as absolute paths. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#ifndef QEMU
#error "build with -DQEMU=\"/path/to/qemu-i386-static\""
#endif
#ifndef PRELOAD
#error "build with -DPRELOAD=\"/path/to/wine32-preload.so\""
#endif

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "%s: to be started by binfmt_misc (flag P)\n", argv[0]);
        return 127;
    }
    char **args = calloc((size_t)argc + 6, sizeof *args);
    if (!args)
        return 127;
    int n = 0;
    args[n++] = QEMU;
    args[n++] = "-0";
    args[n++] = argv[2];
    args[n++] = "-E";
    args[n++] = "LD_PRELOAD=" PRELOAD;
    args[n++] = argv[1];
    for (int i = 3; i < argc; ++i)
        args[n++] = argv[i];
    args[n] = NULL;
    execv(QEMU, args);
    perror(QEMU);
    return 127;
}
