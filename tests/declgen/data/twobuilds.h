/* The same declarations read for 64-bit and for 32-bit Windows. */
/* As the Windows headers write them: the pointer typedef beside the
   integer, and a typedef on one build that is a macro on the other. */
typedef long SQLINTEGER;
#ifdef _WIN64
typedef unsigned long long ULONG_PTR, *PULONG_PTR;
typedef long long LONG_PTR;
typedef int HALF_PTR;
typedef long long SQLLEN;
#else
typedef unsigned long ULONG_PTR, *PULONG_PTR;
typedef long LONG_PTR;
typedef short HALF_PTR;
#define SQLLEN SQLINTEGER
#endif
typedef ULONG_PTR SIZE_T;
typedef LONG_PTR LPARAM;
typedef int BOOL;
typedef unsigned long DWORD;
typedef short SHORT;
typedef unsigned long long ULONGLONG;
typedef long long LONGLONG;
typedef void* HANDLE;
typedef struct tagPOINT {
    long x, y;
} POINT;
typedef struct _COORD {
    SHORT X, Y;
} COORD;
typedef struct _SPAN {
    DWORD count;
    double length;
} SPAN;
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        long HighPart;
    };
    LONGLONG QuadPart;
} LARGE_INTEGER;
typedef union tagCY {
    struct {
        unsigned long Lo;
        long Hi;
    };
    LONGLONG int64;
} CY;
typedef struct tagVARIANT {
    unsigned short vt;
    unsigned short r1, r2, r3;
    union {
        LONGLONG llVal;
        void* byref;
        struct {
            void* pvRecord;
            void* pRecInfo;
        };
    };
} VARIANT;
/* The union's first alternative fills it: its members keep their names. */
typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    union {
        struct {
            DWORD Offset;
            DWORD OffsetHigh;
        };
        void* Pointer;
    };
    HANDLE hEvent;
} OVERLAPPED;
/* C aligns the double to 8 on both builds, 32-bit VBA to 4. */
typedef struct _TIMED {
    DWORD id;
    double when;
    HALF_PTR half;
} TIMED;

ULONGLONG __stdcall TwoTickCount(void);
SIZE_T __stdcall TwoPointerSized(ULONG_PTR value, LPARAM lParam);
HALF_PTR __stdcall TwoHalf(HALF_PTR half);
LONG_PTR __stdcall TwoGetLongPtrA(HANDLE h, int index);
long __stdcall TwoGetLongA(HANDLE h, int index);
#ifndef _WIN64
#define TwoGetLongPtrA TwoGetLongA
#endif
void __stdcall TwoOnly64(HANDLE h);
int __cdecl TwoCdecl(int a);
HANDLE __stdcall TwoFromPoint(POINT pt);
long __stdcall TwoConsole(COORD size, HANDLE h);
long __stdcall TwoSpan(SPAN span);
long __stdcall TwoVariant(VARIANT v);
BOOL __stdcall TwoSeek(HANDLE h, LARGE_INTEGER distance, LARGE_INTEGER* newPointer);
long __stdcall TwoCurrency(CY amount);
BOOL __stdcall TwoRead(HANDLE h, OVERLAPPED* overlapped);
long __stdcall TwoTimed(TIMED* timed);
long __stdcall TwoWrongBytes(long a);

#define TWO_BIG 0x100000000ULL
#define TWO_SMALL 42
long __stdcall TwoKey(PULONG_PTR key, SIZE_T* size, SQLLEN length, SQLLEN* count);
