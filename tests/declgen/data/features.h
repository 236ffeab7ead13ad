/* A clash, an A/W pair, unions, bit fields, a callback, an 8-byte structure
   by value, a packed structure and constants of every kind. */
typedef struct tagFIX_POINT {
    long x;
    long y;
} FIX_POINT;
typedef long(__stdcall* FIXPROC)(void* context, long code);
typedef unsigned short WCHAR;

typedef struct tagFIX_INFOA {
    unsigned long cb;
    char* pszName;
} FIX_INFOA;
typedef struct tagFIX_INFOW {
    unsigned long cb;
    WCHAR* pszName;
} FIX_INFOW;

typedef struct tagFIX_MIXED {
    unsigned short kind;
    union {
        unsigned long dw;
        unsigned long long qw;
        void* p;
    } value;
    union {
        long whole;
        short half;
    };
    unsigned int first : 1;
    unsigned int second : 3;
    unsigned int rest : 28;
    char tag;
    unsigned int low : 4;
    FIX_POINT where;
    char name[5];
    struct {
        short a;
        long long b;
    } inner;
    long End;
} FIX_MIXED;

typedef union tagFIX_UNION {
    double d;
    long l[3];
} FIX_UNION;

#pragma pack(push, 1)
typedef struct tagFIX_PACKED {
    char c;
    long l;
} FIX_PACKED;
#pragma pack(pop)

/* Packed, but every member sits where VBA puts it anyway. */
#pragma pack(push, 1)
typedef struct tagFIX_PACK_NATURAL {
    long a;
    long b;
    short c;
    short d;
} FIX_PACK_NATURAL;
#pragma pack(pop)

#pragma pack(push, 4)
typedef struct tagFIX_PACK4 {
    long a;
    long long b;
} FIX_PACK4;
#pragma pack(pop)

int __stdcall FixGetInfoA(FIX_INFOA* info, const char* name);
int __stdcall FixGetInfoW(FIX_INFOW* info, const WCHAR* name);
void __stdcall StartFix(FIXPROC callback, FIX_POINT where, long lpfnFunction, long String);
void __stdcall RunFunction(void);
int __stdcall FixMixed(FIX_MIXED* mixed, FIX_PACKED* packed);
int __stdcall FixNotImported(void);
int __stdcall FixSelfNamed(const char* url, int FixSelfNamed);
/* Defined in the header: the header's own code, whatever a library lists. */
static __inline long FixInline(long v) {
    return v + 1;
}
long __stdcall FixDeclaredThenDefined(long v);
__inline long __stdcall FixDeclaredThenDefined(long v) {
    return v;
}

#define STARTFIX 10
#define FIX_TEXT "abc"
#define FIX_QUOTE "it's"
#define FIX_HEX 0x8000
#define FIX_SMALL_HEX 0x7F
#define FIX_BITS 0x80000000
#define FIX_ALL 0xFFFFFFFF
#define FIX_BIG 0x100000000ULL
#define FIX_HUGE 5000000000LL
#define FIX_NEG (-2)
#define FIX_NEG_HEX ((long)0x80000001)
#define FIX_HANDLE ((void*)-1)
#define FIX_KEY ((void*)(ULONG_PTR)((long)0x80000002))
#define FIX_FLOAT 1.5
#define FIX_MACRO(x) (x + 1)
#define _FIX_PRIVATE 1
#define FIX_EXPR (FIX_SMALL_HEX | 0x100)
#define FIX_NOT_A_VALUE FixGetInfoA
#define FIX_MIN_LONGLONG (-9223372036854775807LL - 1)
#define FIX_MIN_LONG (-2147483647L - 1)
typedef unsigned long long ULONG_PTR;
enum FIX_ENUM { FIX_ONE = 1, FIX_MINUS = -1, Input = 7 };
