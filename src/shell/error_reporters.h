// The error reporters: each turns an error code or a fixed situation into a
// title and a message and shows them on the active requester with the single
// button "OK". None changes program state; the caller decides what follows
// (skip the operation, abandon a load, or end the program).
#pragma once

#include <string_view>

namespace vantor::shell {

inline constexpr std::string_view kRequesterButton = "OK";

// "DOS-Error": the operating system's text for the last error (errno), or for
// the given error number; "No error" when it is 0.
void ReportDosError();
void ReportDosError(int errorNumber);

// "PrinterIO-Error" with the printer table entry for codes 1 to 7, "IO-Error"
// with the device table entry for codes -1 to -7; any other code shows nothing.
void ReportPrinterError(int code);

// "Diskfont-Error": "Can't open font <name>/<size>".
void ReportFontError(std::string_view fontName, unsigned pointSize);

// "Error" with the given text.
void ReportError(std::string_view message);

// "Memory-Error": "Can't allocate memory."
void ReportMemoryError();

// "MUI-Error" with the toolkit's error name for codes 0 to 6; an unknown code
// is shown as such.
void ReportMuiError(int code);

// "Screen-Error" with the screen-opening error name for codes 1 to 9; an
// unknown code is shown as such.
void ReportScreenError(int code);

// "IO-Error" with the device error name for codes -1 to -7; any other code
// shows nothing.
void ReportDeviceError(int code);

// "EFTP-Error" with the transfer error name for codes 1 to 18; code 0 shows
// nothing, an unknown code is shown as such.
void ReportTransferError(int code);

}  // namespace vantor::shell
