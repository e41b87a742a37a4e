// The skin engine's one entry, for the program that loads SkinH_EL.dll by
// name at run time. Deliberately free of windows.h.
#ifndef MORVISH_SKIN_SKINH_EL_H
#define MORVISH_SKIN_SKINH_EL_H

#if defined(_WIN32)
#define SKINH_EL_CALL __stdcall
#else
#define SKINH_EL_CALL
#endif

// Applies the skin file to the calling thread's windows, present and future.
// skinFile: zero-terminated ANSI path, relative names against the current
// directory. password: must be empty (or null); our skin files are not
// encrypted. Returns non-zero on success; on failure nothing is changed.
typedef int(SKINH_EL_CALL* SkinAttachExEntry)(const char* skinFile, const char* password);

#define SKINH_EL_LIBRARY_NAME "SkinH_EL.dll"
#define SKINH_EL_ATTACH_EX_NAME "SkinH_Attach_Ex"

#endif
