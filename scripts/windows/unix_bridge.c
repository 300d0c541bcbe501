/* A Windows stand-in for a Linux tool, for the tests under Wine. Wine starts a Linux program
 * for a Windows one but cannot wait for it, so a test would read the tool's output before there
 * is any. This program, copied as <tool>.exe, starts <tool>-unix.exe (a Linux script beside it)
 * with a marker path; the script runs the tool with its output in <marker>.out and .err and
 * writes its exit status to <marker>.rc at the end. Meanwhile this program passes the output on
 * and then ends with the tool's status. */
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <stdlib.h>
#include <windows.h>

static long long pass_on(const wchar_t* path, long long done, FILE* to)
{
    FILE* f = _wfopen(path, L"rb");
    if (!f)
        return done;
    _fseeki64(f, done, SEEK_SET);
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        fwrite(buf, 1, n, to);
        done += (long long)n;
    }
    fclose(f);
    fflush(to);
    return done;
}

int wmain(int argc, wchar_t** argv)
{
    wchar_t self[MAX_PATH], dir[MAX_PATH], script[MAX_PATH], marker[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    wcscpy(dir, self);
    wchar_t* slash = wcsrchr(dir, L'\\');
    wchar_t* name = slash ? slash + 1 : dir;
    wchar_t tool[MAX_PATH];
    wcscpy(tool, name);
    wchar_t* dot = wcsrchr(tool, L'.');
    if (dot)
        *dot = 0;
    if (slash)
        *slash = 0;
    swprintf(script, MAX_PATH, L"%ls\\%ls-unix.exe", dir, tool);
    swprintf(marker, MAX_PATH, L"%ls\\run\\%lu-%lu", dir, GetCurrentProcessId(), GetTickCount());
    wchar_t runDir[MAX_PATH];
    swprintf(runDir, MAX_PATH, L"%ls\\run", dir);
    CreateDirectoryW(runDir, NULL);

    size_t size = wcslen(script) + wcslen(marker) + 16;
    for (int i = 1; i < argc; ++i)
        size += 2 * wcslen(argv[i]) + 4;
    wchar_t* line = calloc(size, sizeof(wchar_t));
    swprintf(line, size, L"\"%ls\" \"%ls\"", script, marker);
    for (int i = 1; i < argc; ++i) {
        wcscat(line, L" \"");
        for (const wchar_t* c = argv[i]; *c; ++c) {
            if (*c == L'"')
                wcscat(line, L"\\");
            wcsncat(line, c, 1);
        }
        wcscat(line, L"\"");
    }
    STARTUPINFOW si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        fwprintf(stderr, L"unix_bridge: cannot start %ls (%lu)\n", script, GetLastError());
        return 127;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    wchar_t out[MAX_PATH], err[MAX_PATH], rc[MAX_PATH];
    swprintf(out, MAX_PATH, L"%ls.out", marker);
    swprintf(err, MAX_PATH, L"%ls.err", marker);
    swprintf(rc, MAX_PATH, L"%ls.rc", marker);
    /* The script stops the tool when this program stops touching <marker>.beat (killed by
     * whoever started it, as a test does with its own server). */
    wchar_t beat[MAX_PATH];
    swprintf(beat, MAX_PATH, L"%ls.beat", marker);
    long long outDone = 0, errDone = 0;
    for (int turn = 0;; ++turn) {
        if (turn % 10 == 0) {
            HANDLE h = CreateFileW(beat, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL,
                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
            if (h != INVALID_HANDLE_VALUE)
                CloseHandle(h);
        }
        const int finished = GetFileAttributesW(rc) != INVALID_FILE_ATTRIBUTES;
        outDone = pass_on(out, outDone, stdout);
        errDone = pass_on(err, errDone, stderr);
        if (finished)
            break;
        Sleep(20);
    }
    int status = 1;
    FILE* f = _wfopen(rc, L"rb");
    if (f) {
        if (fscanf(f, "%d", &status) != 1)
            status = 1;
        fclose(f);
    }
    DeleteFileW(out);
    DeleteFileW(err);
    DeleteFileW(rc);
    DeleteFileW(beat);
    return status;
}
