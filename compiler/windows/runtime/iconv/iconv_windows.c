/* iconv over MultiByteToWideChar and WideCharToMultiByte. Each input
 * character is decoded to a Unicode code point and encoded again, so
 * errors are found character by character, as iconv reports them. UTF-8,
 * UTF-16, UTF-32 and UCS-2/4 are coded here; every other charset is a
 * Windows code page. */

#include "iconv.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum kind { CODE_PAGE, UTF8, UTF16, UTF32 };
/* BY_MARK means the input's byte order is taken from its first unit. On output, BY_MARK is written
   little-endian after a mark. */
enum order { LITTLE, BIG, BY_MARK };

/* One side of a conversion, as parse fills it. code_page is used only by CODE_PAGE; unit, order,
   mark and bmp_only are used only by UTF16 and UTF32. */
struct charset {
    enum kind kind;
    UINT code_page;
    int unit;         /* bytes of one UTF-16/32 unit */
    enum order order; /* byte order, or read from a byte-order mark */
    int mark;         /* written with a byte-order mark first */
    int bmp_only;     /* UCS-2: no surrogates */
};

/* Per-converter state. order_known and in_order hold the byte order found in an input mark, and
   mark_written records whether the output mark went out; iconv with null input resets both. */
struct quillet_iconv {
    struct charset from, to;
    /* Set from the target name's suffixes only; iconv_open discards those given on the source. */
    int translit, ignore;
    int order_known; /* for input read BY_MARK: whether the mark was seen */
    enum order in_order;
    int mark_written;
};

struct name {
    const char* name;
    UINT code_page;
};

/* Names glibc accepts, folded to upper case without "-" and "_". */
static const struct name code_pages[] = {
    {"ASCII", 20127},      {"USASCII", 20127},    {"ANSIX3.41968", 20127}, {"ISO88591", 28591},
    {"LATIN1", 28591},     {"ISO88592", 28592},   {"ISO88595", 28595},     {"ISO88597", 28597},
    {"ISO88599", 28599},   {"ISO885915", 28605},  {"LATIN9", 28605},       {"GBK", 936},
    {"CP936", 936},        {"GB2312", 936},       {"EUCCN", 936},          {"GB18030", 54936},
    {"BIG5", 950},         {"CP950", 950},        {"BIG5HKSCS", 951},      {"SHIFTJIS", 932},
    {"SJIS", 932},         {"CP932", 932},        {"EUCJP", 20932},        {"EUCKR", 949},
    {"CP949", 949},        {"UHC", 949},          {"KOI8R", 20866},        {"KOI8U", 21866},
    {"CP437", 437},        {"CP850", 850},        {"CP866", 866},          {"CP1250", 1250},
    {"CP1251", 1251},      {"CP1252", 1252},      {"CP1253", 1253},        {"CP1254", 1254},
    {"CP1255", 1255},      {"CP1256", 1256},      {"CP1257", 1257},        {"CP1258", 1258},
    {"WINDOWS1250", 1250}, {"WINDOWS1251", 1251}, {"WINDOWS1252", 1252},   {"WINDOWS1253", 1253},
    {"WINDOWS1254", 1254}, {"WINDOWS1255", 1255}, {"WINDOWS1256", 1256},   {"WINDOWS1257", 1257},
    {"WINDOWS1258", 1258},
};

/* Reads a charset name, with any "//" suffixes, into `set`. */
static int parse(const char* text, struct charset* set, int* translit, int* ignore) {
    /* Folds the name up to any "//": dashes and underscores are dropped and ASCII letters
       upper-cased, so "utf-8" and "UTF_8" both become "UTF8". More than 63 kept characters are
       refused. */
    char name[64];
    size_t n = 0;
    const char* p = text;
    for (; *p && !(p[0] == '/' && p[1] == '/'); ++p) {
        if (*p == '-' || *p == '_') continue;
        if (n + 1 >= sizeof name) return -1;
        name[n++] = (char)(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
    }
    name[n] = '\0';
    /* Each suffix is matched as a case-insensitive prefix, so suffixes can combine, as in
       "UTF-8//TRANSLIT//IGNORE". Unknown suffixes are skipped up to the next slash. */
    while (*p == '/') {
        p += 2;
        if (_strnicmp(p, "TRANSLIT", 8) == 0) *translit = 1;
        if (_strnicmp(p, "IGNORE", 6) == 0) *ignore = 1;
        while (*p && *p != '/') ++p;
    }
    memset(set, 0, sizeof *set);
    /* glibc's choices: UTF-16 and UTF-32 are written in this machine's
     * order after a mark, UCS-2 in this machine's order, UCS-4 big-endian;
     * a UTF-16 or UTF-32 input without a mark is read big-endian. */
    if (strcmp(name, "UTF8") == 0) {
        set->kind = UTF8;
        return 0;
    }
    if (strcmp(name, "UTF16") == 0) {
        *set = (struct charset){UTF16, 0, 2, BY_MARK, 1, 0};
        return 0;
    }
    if (strcmp(name, "UTF16LE") == 0) {
        *set = (struct charset){UTF16, 0, 2, LITTLE, 0, 0};
        return 0;
    }
    if (strcmp(name, "UTF16BE") == 0) {
        *set = (struct charset){UTF16, 0, 2, BIG, 0, 0};
        return 0;
    }
    if (strcmp(name, "UCS2") == 0 || strcmp(name, "UCS2LE") == 0) {
        *set = (struct charset){UTF16, 0, 2, LITTLE, 0, 1};
        return 0;
    }
    if (strcmp(name, "UCS2BE") == 0) {
        *set = (struct charset){UTF16, 0, 2, BIG, 0, 1};
        return 0;
    }
    if (strcmp(name, "UTF32") == 0) {
        *set = (struct charset){UTF32, 0, 4, BY_MARK, 1, 0};
        return 0;
    }
    if (strcmp(name, "UTF32LE") == 0) {
        *set = (struct charset){UTF32, 0, 4, LITTLE, 0, 0};
        return 0;
    }
    if (strcmp(name, "UTF32BE") == 0 || strcmp(name, "UCS4") == 0 || strcmp(name, "UCS4BE") == 0) {
        *set = (struct charset){UTF32, 0, 4, BIG, 0, 0};
        return 0;
    }
    if (strcmp(name, "UCS4LE") == 0) {
        *set = (struct charset){UTF32, 0, 4, LITTLE, 0, 0};
        return 0;
    }
    for (size_t i = 0; i < sizeof code_pages / sizeof code_pages[0]; ++i) {
        if (strcmp(name, code_pages[i].name) == 0) {
            set->kind = CODE_PAGE;
            set->code_page = code_pages[i].code_page;
            /* A listed name still fails when this Windows lacks the code page. */
            return IsValidCodePage(set->code_page) ? 0 : -1;
        }
    }
    /* "CP" or "WINDOWS-" and a number: that code page, if Windows has it. */
    const char* digits = strncmp(name, "CP", 2) == 0 ? name + 2 : NULL;
    if (digits && *digits) {
        char* end;
        /* For example, "CP1125" gives page 1125 if IsValidCodePage accepts it. Trailing
           non-digits, zero and values of 65536 or more are refused. */
        unsigned long page = strtoul(digits, &end, 10);
        if (*end == '\0' && page > 0 && page < 65536 && IsValidCodePage((UINT)page)) {
            set->kind = CODE_PAGE;
            set->code_page = (UINT)page;
            return 0;
        }
    }
    return -1;
}

/* The source is parsed first, with its suffixes thrown away; either failure frees the converter
   and reports EINVAL. calloc leaves all state zero, so no mark has been seen or written yet. */
iconv_t iconv_open(const char* to, const char* from) {
    struct quillet_iconv* cd = calloc(1, sizeof *cd);
    int unused_translit = 0, unused_ignore = 0;
    if (cd == NULL) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    if (parse(from, &cd->from, &unused_translit, &unused_ignore) != 0 ||
        parse(to, &cd->to, &cd->translit, &cd->ignore) != 0) {
        free(cd);
        errno = EINVAL;
        return (iconv_t)-1;
    }
    return cd;
}

/* Frees the converter state and always reports success. */
int iconv_close(iconv_t cd) {
    free(cd);
    return 0;
}

/* Results of reading one character. */
enum { READ_OK = 0, READ_INVALID = -1, READ_SHORT = -2 };

/* Builds a unit of `size` bytes: for BIG the first byte is the most significant, otherwise the
   last is. Bytes FF FE read LITTLE give 0xFEFF. */
static uint32_t unit_at(const unsigned char* p, int size, enum order order) {
    uint32_t v = 0;
    for (int i = 0; i < size; ++i) {
        v |= (uint32_t)p[order == BIG ? i : size - 1 - i] << (8 * (size - 1 - i));
    }
    return v;
}

static int read_utf8(const unsigned char* p, size_t left, uint32_t* cp, size_t* used) {
    static const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    /* The lead byte fixes the length. C0, C1 and F5 upward are invalid; minimum then rejects
       overlong forms: E0 80 80 decodes to 0, which is below 0x800. */
    int length = p[0] < 0x80   ? 1
                 : p[0] < 0xC2 ? 0
                 : p[0] < 0xE0 ? 2
                 : p[0] < 0xF0 ? 3
                 : p[0] < 0xF5 ? 4
                               : 0;
    if (length == 0) return READ_INVALID;
    /* The lead byte contributes its low 7 - length bits, for example 0x1F of a two-byte lead. */
    uint32_t value = length == 1 ? p[0] : p[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        /* A sequence that is cut short but valid so far returns READ_SHORT, which iconv reports as
           EINVAL. */
        if ((size_t)i >= left) return READ_SHORT;
        if ((p[i] & 0xC0) != 0x80) return READ_INVALID;
        value = value << 6 | (p[i] & 0x3F);
    }
    if (value < minimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return READ_INVALID;
    }
    *cp = value;
    *used = (size_t)length;
    return READ_OK;
}

/* How many bytes the character at p takes in a multibyte code page. */
static size_t code_page_length(UINT page, const unsigned char* p, size_t left) {
    /* Only the lead byte is examined, plus the second byte for GB18030. MultiByteToWideChar checks
       the remaining bytes. */
    if (page == 54936) {
        /* GB18030: one byte, two, or four with a digit second. */
        if (p[0] < 0x81 || p[0] == 0xFF) return 1;
        /* With one byte left, a lead byte counts as two bytes, so read_code_page reports
           READ_SHORT. */
        return left >= 2 && p[1] >= 0x30 && p[1] <= 0x39 ? 4 : 2;
    }
    /* For EUCJP (20932), 0x8F starts a three-byte character and any other high byte starts a
       two-byte one. */
    if (page == 20932) return p[0] == 0x8F ? 3 : p[0] >= 0x80 ? 2 : 1;
    return IsDBCSLeadByteEx(page, p[0]) ? 2 : 1;
}

static int read_code_page(UINT page, const unsigned char* p, size_t left, uint32_t* cp,
                          size_t* used) {
    size_t length = code_page_length(page, p, left);
    if (length > left) return READ_SHORT;
    WCHAR wide[2];
    /* MB_ERR_INVALID_CHARS makes an invalid sequence fail instead of mapping to a default
       character. Only one UTF-16 unit or a proper surrogate pair is accepted below. */
    int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, (LPCCH)p, (int)length, wide, 2);
    if (n == 1 && !(wide[0] >= 0xD800 && wide[0] <= 0xDFFF)) {
        *cp = wide[0];
    } else if (n == 2 && wide[0] >= 0xD800 && wide[0] < 0xDC00 && wide[1] >= 0xDC00 &&
               wide[1] <= 0xDFFF) {
        *cp = 0x10000 + ((uint32_t)(wide[0] - 0xD800) << 10) + (wide[1] - 0xDC00);
    } else {
        return READ_INVALID;
    }
    *used = length;
    return READ_OK;
}

static int read_char(struct quillet_iconv* cd, const unsigned char* p, size_t left, uint32_t* cp,
                     size_t* used) {
    const struct charset* set = &cd->from;
    switch (set->kind) {
        case UTF8:
            return read_utf8(p, left, cp, used);
        case CODE_PAGE:
            /* For every page below 28591 except ASCII (20127) and the two KOI8 pages, a byte below
               0x80 maps to itself without calling Windows. */
            if (p[0] < 0x80 && set->code_page != 20127 && set->code_page != 20866 &&
                set->code_page != 21866 && set->code_page < 28591) {
                *cp = p[0]; /* the ASCII half of the ANSI and OEM code pages */
                *used = 1;
                return READ_OK;
            }
            /* The ASCII page accepts only bytes below 0x80; higher bytes are invalid before
               Windows is asked. */
            if (set->code_page == 20127 && p[0] >= 0x80) return READ_INVALID;
            return read_code_page(set->code_page, p, left, cp, used);
        case UTF16:
        case UTF32: {
            size_t unit = (size_t)set->unit, skip = 0;
            /* The first unit decides the order once: the reversed mark (bytes FF FE, or FF FE 00
               00 for UTF-32) selects little-endian, and anything else big-endian. A mark in either
               order is also consumed. */
            if (set->order == BY_MARK && !cd->order_known) {
                if (left < unit) return READ_SHORT;
                uint32_t mark = unit_at(p, set->unit, BIG);
                cd->in_order = mark == (unit == 2 ? 0xFFFEu : 0xFFFE0000u) ? LITTLE : BIG;
                cd->order_known = 1;
                if (mark == 0xFEFF || mark == (unit == 2 ? 0xFFFEu : 0xFFFE0000u)) skip = unit;
            }
            enum order order = set->order == BY_MARK ? cd->in_order : set->order;
            /* When the mark is all that remains, it is returned alone as code 1, with used
               covering the mark. iconv then skips it without writing, and order_known stays set
               for the next call. */
            if (left < skip + unit) return skip ? (*cp = 0xFEFF, *used = skip, 1) : READ_SHORT;
            uint32_t v = unit_at(p + skip, set->unit, order);
            size_t length = skip + unit;
            /* A high surrogate must be followed by a low one: D83D DE00 gives 0x10000 + (0x3D <<
               10) + 0x200 = 0x1F600. */
            if (set->kind == UTF16 && v >= 0xD800 && v <= 0xDFFF) {
                if (set->bmp_only || v >= 0xDC00) return READ_INVALID;
                if (left < length + 2) return READ_SHORT;
                uint32_t low = unit_at(p + length, 2, order);
                if (low < 0xDC00 || low > 0xDFFF) return READ_INVALID;
                v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
                length += 2;
            }
            /* Catches UTF-32 values beyond 0x10FFFF or in the surrogate range. */
            if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return READ_INVALID;
            *cp = v;
            *used = length;
            return READ_OK;
        }
    }
    return READ_INVALID;
}

/* The inverse of unit_at: the least significant byte goes last for BIG and first otherwise. */
static void put_unit(unsigned char* out, uint32_t v, int size, enum order order) {
    for (int i = 0; i < size; ++i) {
        out[order == BIG ? size - 1 - i : i] = (unsigned char)(v >> (8 * i));
    }
}

/* Encodes one code point; returns its length, 0 when the target cannot
 * hold it, or -1 when it does not fit in `room`. */
static int write_char(struct quillet_iconv* cd, uint32_t cp, unsigned char* out, size_t room) {
    const struct charset* set = &cd->to;
    /* The character is built here first, so nothing reaches the output unless the whole character,
       any mark included, fits. */
    unsigned char buffer[16];
    int n = 0;
    switch (set->kind) {
        case UTF8:
            if (cp < 0x80) {
                buffer[n++] = (unsigned char)cp;
            } else if (cp < 0x800) {
                buffer[n++] = (unsigned char)(0xC0 | cp >> 6);
                buffer[n++] = (unsigned char)(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                buffer[n++] = (unsigned char)(0xE0 | cp >> 12);
                buffer[n++] = (unsigned char)(0x80 | (cp >> 6 & 0x3F));
                buffer[n++] = (unsigned char)(0x80 | (cp & 0x3F));
            } else {
                buffer[n++] = (unsigned char)(0xF0 | cp >> 18);
                buffer[n++] = (unsigned char)(0x80 | (cp >> 12 & 0x3F));
                buffer[n++] = (unsigned char)(0x80 | (cp >> 6 & 0x3F));
                buffer[n++] = (unsigned char)(0x80 | (cp & 0x3F));
            }
            break;
        case UTF16:
        case UTF32: {
            enum order order = set->order == BIG ? BIG : LITTLE;
            /* A mark goes only before the first character after an open or reset. mark_written is
               set only once a character is actually copied, so an E2BIG retry writes the mark
               again. */
            if (set->mark && !cd->mark_written) {
                put_unit(buffer, 0xFEFF, set->unit, order);
                n += set->unit;
            }
            if (set->kind == UTF32) {
                put_unit(buffer + n, cp, 4, order);
                n += 4;
            } else if (cp < 0x10000) {
                put_unit(buffer + n, cp, 2, order);
                n += 2;
            } else if (set->bmp_only) {
                return 0;
            } else {
                put_unit(buffer + n, 0xD800 + ((cp - 0x10000) >> 10), 2, order);
                put_unit(buffer + n + 2, 0xDC00 + ((cp - 0x10000) & 0x3FF), 2, order);
                n += 4;
            }
            break;
        }
        case CODE_PAGE: {
            WCHAR wide[2];
            int units = 1;
            if (cp < 0x10000) {
                wide[0] = (WCHAR)cp;
            } else {
                wide[0] = (WCHAR)(0xD800 + ((cp - 0x10000) >> 10));
                wide[1] = (WCHAR)(0xDC00 + ((cp - 0x10000) & 0x3FF));
                units = 2;
            }
            BOOL defaulted = FALSE;
            /* GB18030 holds every code point and takes no flags. */
            int gb18030 = set->code_page == 54936;
            /* Without //TRANSLIT, WC_NO_BEST_FIT_CHARS stops Windows from substituting a
               look-alike. If the default character is used anyway, defaulted is set and the
               character counts as unrepresentable. */
            DWORD flags = gb18030 || cd->translit ? 0 : WC_NO_BEST_FIT_CHARS;
            n = WideCharToMultiByte(set->code_page, flags, wide, units, (LPSTR)buffer,
                                    sizeof buffer, NULL, gb18030 ? NULL : &defaulted);
            if (n <= 0 || defaulted) return 0;
            break;
        }
    }
    /* Returning -1 here makes iconv report E2BIG without moving any pointer, so the caller can
       retry this character with more room. */
    if ((size_t)n > room) return -1;
    memcpy(out, buffer, (size_t)n);
    if (set->mark) cd->mark_written = 1;
    return n;
}

size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left) {
    /* A null input resets the mark state: the next call reads a new input mark and writes a new
       output mark. */
    if (in == NULL || *in == NULL) {
        cd->order_known = 0;
        cd->mark_written = 0;
        return 0;
    }
    size_t replaced = 0;
    /* Pointers advance only after a character is fully read and written, so after an error *in
       points at the character that failed. */
    while (*in_left > 0) {
        const unsigned char* p = (const unsigned char*)*in;
        uint32_t cp = 0;
        size_t used = 0;
        int read = read_char(cd, p, *in_left, &cp, &used);
        if (read == READ_SHORT) {
            errno = EINVAL;
            return (size_t)-1;
        }
        /* Invalid input is skipped one byte at a time, and each skipped byte is counted. */
        if (read == READ_INVALID && cd->ignore) {
            *in += 1; /* //IGNORE passes over invalid input too */
            *in_left -= 1;
            ++replaced;
            continue;
        }
        if (read == READ_INVALID) {
            errno = EILSEQ;
            return (size_t)-1;
        }
        if (read == 1) { /* a byte-order mark alone */
            *in += used;
            *in_left -= used;
            continue;
        }
        int written = write_char(cd, cp, (unsigned char*)*out, *out_left);
        /* With //TRANSLIT an unrepresentable character becomes "?" and is counted. If even "?"
           cannot be written, //IGNORE or EILSEQ decides below. */
        if (written == 0 && cd->translit) {
            written = write_char(cd, '?', (unsigned char*)*out, *out_left);
            if (written > 0) ++replaced;
        }
        if (written < 0) {
            errno = E2BIG;
            return (size_t)-1;
        }
        if (written == 0 && !cd->ignore) {
            errno = EILSEQ;
            return (size_t)-1;
        }
        /* Under //IGNORE an unrepresentable character is consumed and counted, and nothing is
           written. */
        if (written == 0) ++replaced;
        *in += used;
        *in_left -= used;
        *out += written;
        *out_left -= (size_t)written;
    }
    return replaced;
}
