/*
 * Turns numeric error codes of several families into symbolic names from fixed tables and shows
 * them on the active requester, with a title naming the family. Each table is indexed from zero
 * while the families number their codes differently, so each reporter shifts its code before the
 * bounds-checked lookup in Entry. A code outside its table shows "Unknown error code N" in some
 * reporters and nothing at all in others. No state is kept.
 */
#include "shell/error_reporters.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "shell/requester.h"

namespace vantor::shell {
namespace {

// Symbolic names of the platform's error codes; the requester shows the name.
constexpr std::string_view kMuiErrors[] = {
    "MUIE_OK",
    "MUIE_OutOfMemory",
    "MUIE_OutOfGfxMemory",
    "MUIE_InvalidWindowObject",
    "MUIE_MissingLibrary",
    "MUIE_NoARexx",
    "MUIE_SingleTask",
};

// Index 0 holds screen code 1, and so on up to code 9.
constexpr std::string_view kScreenErrors[] = {
    "OSERR_NOMONITOR", "OSERR_NOCHIPS",      "OSERR_NOMEM",
    "OSERR_NOCHIPMEM", "OSERR_PUBNOTUNIQUE", "OSERR_UNKNOWNMODE",
    "OSERR_TOODEEP",   "OSERR_ATTACHFAIL",   "OSERR_NOTAVAILABLE",
};

// Index 0 holds device code -1, and so on down to code -7.
constexpr std::string_view kDeviceErrors[] = {
    "IOERR_OPENFAIL",   "IOERR_ABORTED",  "IOERR_NOCMD",    "IOERR_BADLENGTH",
    "IOERR_BADADDRESS", "IOERR_UNITBUSY", "IOERR_SELFTEST",
};

// Index 0 holds printer code 1, and so on up to code 7.
constexpr std::string_view kPrinterErrors[] = {
    "PDERR_CANCEL",          "PDERR_NOTGRAPHICS",    "PDERR_INVERTHAM",    "PDERR_BADDIMENSION",
    "PDERR_DIMENSIONOVFLOW", "PDERR_INTERNALMEMORY", "PDERR_BUFFERMEMORY",
};

// Index 0 holds transfer code 1, and so on up to code 18.
constexpr std::string_view kTransferErrors[] = {
    "EFTPERR_NoHandle",          "EFTPERR_NoFilename",   "EFTPERR_NoMemory",
    "EFTPERR_NoHostname",        "EFTPERR_Dos",          "EFTPERR_HostNotFound",
    "EFTPERR_NoSocket",          "EFTPERR_SocketError",  "EFTPERR_ConPort",
    "EFTPERR_ConnectionRefused", "EFTPERR_NoCon",        "EFTPERR_BindFailed",
    "EFTPERR_ListenFailed",      "EFTPERR_AcceptFailed", "EFTPERR_LoginFailed",
    "EFTPERR_FileNotFound",      "EFTPERR_ServerError",  "EFTPERR_Abort",
};

// Every requester here has the single button kRequesterButton.
void Show(std::string_view title, std::string_view message) {
    ActiveRequester().Show(title, kRequesterButton, message);
}

// The table entry at index, when there is one.
template <std::size_t N>
const std::string_view* Entry(const std::string_view (&table)[N], long index) {
    // Both bounds are checked, so a negative or too large index yields nullptr instead of a read
    // outside the table.
    return index >= 0 && index < static_cast<long>(N) ? &table[index] : nullptr;
}

std::string UnknownCode(int code) {
    return "Unknown error code " + std::to_string(code);
}

}  // namespace

void ReportDosError() {
    ReportDosError(errno);
}

void ReportDosError(int errorNumber) {
    // strerror gives the system's wording for the number.
    Show("DOS-Error", errorNumber == 0 ? std::string("No error") : std::strerror(errorNumber));
}

void ReportPrinterError(int code) {
    // Printer codes 1 to 7 map to indexes 0 to 6, and codes above 7 show nothing. Zero and
    // negative codes are passed on to ReportDeviceError: 0 becomes index -1 and shows nothing,
    // while -3 shows "IOERR_NOCMD".
    if (code > 0) {
        if (const auto* name = Entry(kPrinterErrors, code - 1L)) Show("PrinterIO-Error", *name);
    } else {
        ReportDeviceError(code);
    }
}

void ReportFontError(std::string_view fontName, unsigned pointSize) {
    // The name is passed with %.*s because a string_view need not end in a zero byte; the result
    // reads "Can't open font <name>/11".
    ShowRequester("Diskfont-Error", kRequesterButton, "Can't open font %.*s/%u",
                  static_cast<int>(fontName.size()), fontName.data(), pointSize);
}

void ReportError(std::string_view message) {
    Show("Error", message);
}

void ReportMemoryError() {
    Show("Memory-Error", "Can't allocate memory.");
}

void ReportMuiError(int code) {
    // The code is used as the index directly, so 0 to 6 are known.
    const auto* name = Entry(kMuiErrors, code);
    Show("MUI-Error", name != nullptr ? std::string(*name) : UnknownCode(code));
}

void ReportScreenError(int code) {
    // Code 1 is index 0. Code 0 or 10 fails the lookup and is shown as "Unknown error code 0" or
    // "Unknown error code 10".
    const auto* name = Entry(kScreenErrors, code - 1L);
    Show("Screen-Error", name != nullptr ? std::string(*name) : UnknownCode(code));
}

void ReportDeviceError(int code) {
    // The code is widened to long before it is negated. -1 gives index 0 and -7 gives index 6,
    // while 0 and positive codes give no entry and no requester.
    if (const auto* name = Entry(kDeviceErrors, -static_cast<long>(code) - 1)) {
        Show("IO-Error", *name);
    }
}

void ReportTransferError(int code) {
    // Code 0 means no error, so nothing is shown. Codes 1 to 18 map to indexes 0 to 17, and 19
    // shows "Unknown error code 19".
    if (code == 0) return;
    const auto* name = Entry(kTransferErrors, code - 1L);
    Show("EFTP-Error", name != nullptr ? std::string(*name) : UnknownCode(code));
}

}  // namespace vantor::shell
