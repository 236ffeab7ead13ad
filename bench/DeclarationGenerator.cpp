#include "DeclarationGenerator.h"

#include "platform/AppError.h"

#include <QByteArray>
#include <QFile>

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// How much of each kind one step of the scale writes. The proportions follow
// the real files: constants outnumber functions about five to one, and types
// are a few hundred blocks of about five members.
constexpr int SectionsPerBlock = 60;
constexpr int FunctionsPerBlock = 1550;
constexpr int ConstantsPerBlock = 8300;
constexpr int TypesPerBlock = 420;

constexpr std::array<std::string_view, 52> Verbs = {
    "Create",     "Get",    "Set",    "Delete", "Open",    "Close",   "Find",      "Enum",       "Query",
    "Load",       "Free",   "Show",   "Post",   "Send",    "Read",    "Write",     "Copy",       "Move",
    "Is",         "Draw",   "Select", "Wait",   "Release", "Map",     "Translate", "Dispatch",   "Register",
    "Unregister", "Begin",  "End",    "Init",   "Lock",    "Unlock",  "Flush",     "Format",     "Adjust",
    "Add",        "Remove", "Insert", "Check",  "Enable",  "Destroy", "Fill",      "Invalidate", "Update",
    "Validate",   "Peek",   "Notify", "Reset",  "Search",  "Start",   "Terminate"};

constexpr std::array<std::string_view, 64> Nouns = {
    "Window",  "File",      "Process",   "Thread",   "Handle",      "Key",     "Value",     "Message",
    "Menu",    "Dialog",    "Bitmap",    "Brush",    "Pen",         "Font",    "Rect",      "Region",
    "Cursor",  "Icon",      "Clipboard", "Console",  "Event",       "Mutex",   "Semaphore", "Service",
    "Printer", "Device",    "Palette",   "Module",   "Library",     "Heap",    "Memory",    "Object",
    "Path",    "Directory", "Registry",  "Security", "Token",       "Pipe",    "Text",      "Item",
    "Class",   "Prop",      "Timer",     "Hook",     "Caret",       "Scroll",  "Color",     "Metafile",
    "Job",     "Form",      "Port",      "Monitor",  "Volume",      "Drive",   "Time",      "Locale",
    "Profile", "String",    "Atom",      "Resource", "Accelerator", "Desktop", "Station",   "Sound"};

constexpr std::array<std::string_view, 8> Suffixes = {"Ex",    "Indirect", "Info", "Pos",
                                                      "Count", "Long",     "Rgn",  "Data"};

// Families of lower-case names, as the multimedia and string routines have.
constexpr std::array<std::string_view, 10> LowerFamilies = {"lstr",  "mci", "wave", "midi",  "joy",
                                                            "mixer", "aux", "snd",  "timer", "acm"};

constexpr std::array<std::string_view, 16> Libraries = {
    "kernel32", "user32", "gdi32",    "advapi32", "shell32",      "comdlg32", "winmm",   "version",
    "mpr",      "ole32",  "comctl32", "netapi32", "winspool.drv", "lz32",     "wininet", "imm32"};

constexpr std::array<std::string_view, 72> ConstantFamilies = {
    "WM",      "SW",      "WS",     "CB",   "LB",   "EM",    "BM",   "SC",    "VK",    "ERROR",   "FILE",
    "GENERIC", "MB",      "IDC",    "IDI",  "SM",   "COLOR", "HKEY", "REG",   "KEY",   "SE",      "TOKEN",
    "DRIVE",   "PROCESS", "THREAD", "CF",   "GMEM", "LMEM",  "HEAP", "PAGE",  "MEM",   "SERVICE", "PRINTER",
    "DM",      "DC",      "PS",     "BS",   "HS",   "MCI",   "WAVE", "MIDI",  "JOY",   "TVM",     "LVM",
    "HDM",     "TB",      "SB",     "PBM",  "TTM",  "LVN",   "TVN",  "DDE",   "LANG",  "SUBLANG", "LOCALE",
    "CP",      "CT",      "TIME",   "DATE", "CAL",  "OF",    "FOF",  "SHGFI", "CSIDL", "SPI",     "ODT",
    "DT",      "ETO",     "FW",     "OUT",  "SWP",  "GWL"};

constexpr std::array<std::string_view, 48> ConstantWords = {
    "CLOSE",   "CREATE",   "DESTROY", "MOVE",   "SIZE",    "ACTIVATE", "SETFOCUS", "KILLFOCUS",
    "ENABLE",  "PAINT",    "QUIT",    "SHOW",   "HIDE",    "NORMAL",   "MAXIMIZE", "MINIMIZE",
    "RESTORE", "DEFAULT",  "READ",    "WRITE",  "EXECUTE", "ALL",      "NONE",     "FIRST",
    "LAST",    "NEXT",     "PREV",    "ADD",    "DELETE",  "INSERT",   "RESET",    "SELECT",
    "GET",     "SET",      "TEXT",    "LENGTH", "LIMIT",   "STYLE",    "STATE",    "NOTIFY",
    "CHANGE",  "ERRSPACE", "INVALID", "ACCESS", "DENIED",  "BUFFER",   "OVERFLOW", "TIMEOUT"};

constexpr std::array<std::string_view, 14> ParameterPrefixes = {"h",    "lp", "dw", "n",  "cb",  "w", "b",
                                                                "lpsz", "ui", "f",  "pv", "cch", "i", "l"};

constexpr std::array<std::string_view, 12> TopicWords = {"Window management", "Graphics device interface",
                                                         "Registry access",   "File input and output",
                                                         "Memory management", "Process and thread control",
                                                         "Multimedia",        "Common dialogs",
                                                         "Printing",          "Security",
                                                         "Networking",        "Console"};

// A fixed generator rather than <random>: its numbers are the same on every
// library, so the file is the same on every machine.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from 0 to bound - 1.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    std::uint64_t m_state;
};

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

class Writer {
public:
    explicit Writer(const QString& path) : m_file(path) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw AppError(75, QStringLiteral("%1: %2").arg(path, m_file.errorString()));
        m_buffer.reserve(BufferSize + 1024);
    }

    void line(const std::string& text) {
        m_buffer.append(text.data(), static_cast<qsizetype>(text.size()));
        m_buffer.append("\r\n", 2);
        ++summary.lines;
        summary.bytes += static_cast<std::int64_t>(text.size()) + 2;
        if (text.size() > 255)
            ++summary.longLines;
        if (m_buffer.size() >= BufferSize)
            flush();
    }

    void finish() {
        flush();
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            throw AppError(61, QStringLiteral("%1: %2").arg(m_file.fileName(), m_file.errorString()));
    }

    DeclarationGenerator::Summary summary;

private:
    static constexpr qsizetype BufferSize = 64 * 1024;

    void flush() {
        if (m_file.write(m_buffer) != m_buffer.size())
            throw AppError(61, QStringLiteral("%1: %2").arg(m_file.fileName(), m_file.errorString()));
        m_buffer.clear();
    }

    QFile m_file;
    QByteArray m_buffer;
};

// One step of the scale: its own names (a block after the first marks them
// with its number so the blocks do not repeat each other's declarations).
class Block {
public:
    Block(Writer& out, SplitMix& random, int index) : m_out(out), m_random(random), m_index(index) {}

    void write() {
        for (int s = 0; s < SectionsPerBlock; ++s) {
            section(share(TypesPerBlock, s), share(ConstantsPerBlock, s), share(FunctionsPerBlock, s));
        }
    }

private:
    static int share(int total, int section) {
        return total * (section + 1) / SectionsPerBlock - total * section / SectionsPerBlock;
    }

    void section(int types, int constants, int functions) {
        const std::string rule = "' " + std::string(72, '-');
        m_out.line(rule);
        m_out.line("' " + std::string(m_random.pick(TopicWords)) + " (part " + std::to_string(m_index + 1) +
                   ")");
        m_out.line(rule);
        m_out.line("");
        for (int i = 0; i < types; ++i)
            typeBlock();
        while (constants > 0) {
            const int run = std::min(constants, m_random.between(4, 30));
            constantRun(run);
            constants -= run;
        }
        for (int i = 0; i < functions; ++i) {
            if (m_random.chance(8))
                m_out.line("");
            if (m_random.chance(10))
                m_out.line("' " + std::string(m_random.pick(Verbs)) + "s the " + lower(m_random.pick(Nouns)) +
                           ".");
            m_out.line(declaration());
        }
        m_out.line("");
    }

    static std::string lower(std::string_view text) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }

    // Makes a name unique within the block, and marks it with the block's
    // number after the first.
    std::string unique(std::string name) {
        if (m_index > 0)
            name += std::to_string(m_index + 1);
        std::string candidate = name;
        for (int n = 2; !m_names.insert(candidate).second; ++n)
            candidate = name + "_" + std::to_string(n);
        return candidate;
    }

    std::string functionName() {
        std::string name;
        if (m_random.chance(4))
            name = std::string(m_random.pick(LowerFamilies));
        name += m_random.pick(Verbs);
        name += m_random.pick(Nouns);
        if (m_random.chance(35))
            name += m_random.pick(Nouns);
        if (m_random.chance(20))
            name += m_random.pick(Suffixes);
        return unique(name);
    }

    std::string parameter() {
        const std::string_view prefix = m_random.pick(ParameterPrefixes);
        std::string name = std::string(prefix) + std::string(m_random.pick(Nouns));
        std::string type = "Long";
        if (prefix == "lp" || prefix == "lpsz")
            type = m_random.chance(50) ? "String" : (m_random.chance(50) ? "Any" : "RECT");
        else if (prefix == "w")
            type = "Integer";
        else if (prefix == "b")
            type = "Byte";
        const char* passing =
            type == "Any" || type == "RECT" ? "" : (m_random.chance(85) ? "ByVal " : "ByRef ");
        return passing + name + " As " + type;
    }

    std::string declaration() {
        ++m_out.summary.functions;
        const bool isFunction = m_random.chance(80);
        const std::string name = functionName();
        std::string text = std::string("Declare ") + (isFunction ? "Function " : "Sub ") + name + " Lib \"" +
                           std::string(m_random.pick(Libraries)) + "\"";
        if (m_random.chance(40))
            text += " Alias \"" + name + (m_random.chance(80) ? "A" : "W") + "\"";
        text += " (";
        // About one declaration in fifty is long enough to need a second
        // piece in the store; none needs a third.
        const bool longLine = m_random.chance(2);
        const std::size_t target = longLine ? static_cast<std::size_t>(m_random.between(270, 470)) : 0;
        const int count =
            longLine ? 64 : (m_random.chance(15) ? m_random.between(6, 9) : m_random.between(0, 5));
        std::string parameters;
        for (int i = 0; i < count; ++i) {
            const std::string next = (i ? ", " : "") + parameter();
            if (longLine && text.size() + parameters.size() + next.size() > target)
                break;
            parameters += next;
        }
        text += parameters + ")";
        if (isFunction)
            text += m_random.chance(90) ? " As Long" : " As Integer";
        return text;
    }

    std::string constantValue() {
        const int kind = m_random.below(100);
        if (kind < 55) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "&H%X", static_cast<unsigned>(m_random.next() % 0x10000000u));
            return std::string(hex) + (m_random.chance(30) ? "&" : "");
        }
        if (kind < 85)
            return std::to_string(m_random.below(70000));
        if (kind < 95 && m_lastConstants.size() >= 2)
            return "(" + m_lastConstants[0] + " Or " + m_lastConstants[1] + ")";
        return "\"" + std::string(m_random.pick(Nouns)) + std::string(m_random.pick(Nouns)) + "\"";
    }

    void constantRun(int count) {
        if (m_random.chance(45))
            m_out.line("' " + std::string(m_random.pick(TopicWords)) + " constants");
        const std::string family = std::string(m_random.pick(ConstantFamilies));
        for (int i = 0; i < count; ++i) {
            ++m_out.summary.constants;
            std::string name = family + "_" + std::string(m_random.pick(ConstantWords));
            if (m_random.chance(40))
                name += "_" + std::string(m_random.pick(ConstantWords));
            // A few constants are written in mixed case in the real files.
            if (m_random.chance(1))
                name =
                    lower(family) + std::string(m_random.pick(Nouns)) + std::string(m_random.pick(Suffixes));
            name = unique(name);
            std::string text = "Public Const " + name + " = " + constantValue();
            if (m_random.chance(22))
                text += "  ' " + lower(m_random.pick(ConstantWords)) + " " + lower(m_random.pick(Nouns));
            m_out.line(text);
            m_lastConstants.insert(m_lastConstants.begin(), name);
            if (m_lastConstants.size() > 2)
                m_lastConstants.pop_back();
        }
        m_out.line("");
    }

    void typeBlock() {
        ++m_out.summary.types;
        std::string name = upper(m_random.pick(Nouns));
        if (m_random.chance(60))
            name += upper(m_random.pick(Nouns));
        if (m_random.chance(30))
            name += upper(m_random.pick(Suffixes));
        name = unique(name);
        if (m_random.chance(25))
            m_out.line("' The " + lower(m_random.pick(Nouns)) + " structure.");
        m_out.line("Type " + name);
        const int members = m_random.chance(10) ? m_random.between(9, 20) : m_random.between(2, 8);
        for (int i = 0; i < members; ++i) {
            ++m_out.summary.members;
            const std::string_view prefix = m_random.pick(ParameterPrefixes);
            std::string member = "\t" + std::string(prefix) + std::string(m_random.pick(Nouns));
            const int kind = m_random.below(100);
            if (kind < 60)
                member += " As Long";
            else if (kind < 70)
                member += " As Integer";
            else if (kind < 80)
                member += " As String * " + std::to_string(m_random.between(8, 260));
            else if (kind < 88)
                member += "(0 To " + std::to_string(m_random.between(3, 31)) + ") As Byte";
            else if (!m_typeNames.empty())
                member += " As " + m_typeNames[static_cast<std::size_t>(
                                       m_random.below(static_cast<int>(m_typeNames.size())))];
            else
                member += " As Long";
            m_out.line(member);
        }
        m_out.line("End Type");
        m_out.line("");
        if (m_typeNames.size() < 64)
            m_typeNames.push_back(name);
    }

    Writer& m_out;
    SplitMix& m_random;
    int m_index;
    std::unordered_set<std::string> m_names;
    std::vector<std::string> m_lastConstants;
    std::vector<std::string> m_typeNames;
};

} // namespace

DeclarationGenerator::DeclarationGenerator(int scale, std::uint64_t seed) : m_scale(scale), m_seed(seed) {}

DeclarationGenerator::Summary DeclarationGenerator::write(const QString& path) const {
    Writer out(path);
    SplitMix random(m_seed);
    out.line("' Declarations for the Windows API, generated for measuring the store.");
    out.line("' Blocks: " + std::to_string(m_scale));
    out.line("");
    for (int b = 0; b < m_scale; ++b)
        Block(out, random, b).write();
    out.finish();
    return out.summary;
}
