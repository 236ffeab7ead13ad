/* A parameter type that nothing declares: the generator must stop. */
typedef void* HANDLE;
long __stdcall KnownOnly(HANDLE h);
long __stdcall UsesUnknown(HREPORT report, HANDLE h);
