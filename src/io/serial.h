// Serial ports on file numbers: OPEN hands over a name that begins with COM,
// and from then on the port is a device of the file table like any other.
//
// A port's name is its text up to the first space or colon, in capitals, at
// most 15 characters.  The device is the one the environment variable ZV
// followed by the name gives (ZVCOM1=/dev/ttyUSB0), else /dev/ttyS(n-1) for
// COMn.  After the name, one colon and spaces are skipped, and the rest is
// the settings text.
#pragma once
#include <cstdint>

#include "expr/expr.h"  // Span
#include "platform/serial_device.h"

// OPEN "COMn[:][settings]" AS [#]n; `number` is the file number's argument.
void serial_open(const char* name, Span number);

// Reads a settings text in either of its forms, case-insensitively:
//   the short form  baud[,parity[,data[,stop[,flow]]]]   "9600,N,8,1", "19200,e,7,2,x"
//     (baud also as 11, 15, 30, 60, 12, 24, 48, 96, 19 for 110 to 19200;
//     parity N, E, O, M, S; data 5 to 8; stop 1, 1.5, 2; flow x for
//     XON/XOFF, p for RTS/CTS, and none when the field is left off)
//   the keyword form   baud=9600 parity=n data=8 stop=1
//     with xon=, octs=, odsr=, idsr=, to= (on or off) and dtr=, rts= (on,
//     off or hs), separated by spaces.
// Fields the text does not mention keep the port's value.  False when the
// text cannot be read.
bool parse_port_settings(const char* text, PortSettings* settings);
