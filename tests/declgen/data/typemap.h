/* One function per row of the type-mapping table. */
typedef unsigned long long ULONG_PTR;
typedef long long LONG_PTR;
typedef ULONG_PTR SIZE_T;
typedef ULONG_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef int BOOL;
typedef unsigned long DWORD;
typedef unsigned short WORD;
typedef unsigned short WCHAR;
typedef unsigned char BYTE;
typedef char CHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef unsigned long long ULONGLONG;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef WCHAR* LPWSTR;
typedef float* PFLOAT;
typedef SIZE_T* PSIZE_T;
typedef struct HWND__ {
    int unused;
} * HWND;
typedef struct tagRECT {
    long left, top, right, bottom;
} RECT, *LPRECT;
typedef struct tagPOINT {
    long x, y;
} POINT;
typedef struct tagBIG {
    long a[5];
} BIG;
typedef struct OPAQUE_S OPAQUE_S;
typedef long(__stdcall* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

void __stdcall RowVoidResult(void);
SIZE_T __stdcall RowPointerSized(SIZE_T size, WPARAM wParam, LPARAM lParam, ULONG_PTR address);
BOOL __stdcall RowLong(BOOL flag, DWORD count, long value, int number);
WORD __stdcall RowInteger(WORD word, short value, WCHAR ch);
BYTE __stdcall RowByte(BYTE b, CHAR c);
ULONGLONG __stdcall RowLongLong(ULONGLONG total, long long delta);
float __stdcall RowSingle(float f);
double __stdcall RowDouble(double d);
HWND __stdcall RowPointer(HWND hwnd, void* data, int* count, HOOKPROC callback, OPAQUE_S* opaque,
                          RECT** list);
BOOL __stdcall RowString(LPCSTR name, LPSTR buffer);
LPSTR __stdcall RowStringResult(void);
BOOL __stdcall RowStructPointer(LPRECT rect, const RECT* optional);
BOOL __stdcall RowSmallByValue(POINT pt);
BOOL __stdcall RowLargeByValue(BIG big);
BIG __stdcall RowLargeResult(void);
int __cdecl RowVariadic(const char* format, ...);
BOOL __stdcall RowReservedPointer(LPDWORD lpReserved, void* pvReserved);
BOOL __stdcall RowWideString(LPWSTR name, const WCHAR* other);
BOOL __stdcall RowByteBuffer(LPBYTE data, const BYTE* more);
BOOL __stdcall RowNumberPointers(LPDWORD count, WORD* word, ULONGLONG* total, PSIZE_T size, PHANDLE handle,
                                 LPVOID* address, PFLOAT f, double* d, unsigned char* flag);
BOOL __stdcall RowBuffer(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPCVOID source, DWORD cbSource,
                         void* raw, SIZE_T length);
BOOL __stdcall RowNotABuffer(LPVOID parameter, DWORD flags, HANDLE handle, DWORD size, LPVOID lpAddress,
                             SIZE_T dwSize);
