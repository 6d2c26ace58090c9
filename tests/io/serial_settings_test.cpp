// The settings text of a serial port's OPEN, in both of its forms, read
// into the settings the port is given.  A pseudo-terminal always reports 8
// bits and no parity, so parity and data bits are checked here.
#include <gtest/gtest.h>

#include <string>

#include "io/serial.h"

namespace {

constexpr PortSwitch K = SWITCH_KEEP, OFF = SWITCH_OFF, ON = SWITCH_ON, HS = SWITCH_HANDSHAKE;

struct Readable {
    const char* text;
    PortSettings expected;
};

// Fields: baud, parity, data bits, stop bits x2, xon, octs, odsr, idsr, dtr, rts, to.
const Readable READABLE[] = {
    // Short form: a missing flow field means no flow control.
    {"9600,N,8,1", {9600, 'N', 8, 2, OFF, OFF, K, K, K, K, K}},
    {"19200,e,7,2,x", {19200, 'E', 7, 4, ON, OFF, K, K, K, K, K}},
    {"115200,O,5,1.5,p", {115200, 'O', 5, 3, OFF, ON, K, K, K, HS, K}},
    {"2400,m,6,1", {2400, 'M', 6, 2, OFF, OFF, K, K, K, K, K}},
    {"300,S", {300, 'S', 0, 0, OFF, OFF, K, K, K, K, K}},
    {"4800", {4800, 0, 0, 0, OFF, OFF, K, K, K, K, K}},
    {" 9600 , n , 8 , 1 , X ", {9600, 'N', 8, 2, ON, OFF, K, K, K, K, K}},
    // The old two-digit speeds.
    {"11", {110, 0, 0, 0, OFF, OFF, K, K, K, K, K}},
    {"15", {150, 0, 0, 0, OFF, OFF, K, K, K, K, K}},
    {"30", {300, 0, 0, 0, OFF, OFF, K, K, K, K, K}},
    {"60", {600, 0, 0, 0, OFF, OFF, K, K, K, K, K}},
    {"12", {1200, 0, 0, 0, OFF, OFF, K, K, K, K, K}},
    {"24", {2400, 0, 0, 0, OFF, OFF, K, K, K, K, K}},
    {"48", {4800, 0, 0, 0, OFF, OFF, K, K, K, K, K}},
    {"96,n,8,1", {9600, 'N', 8, 2, OFF, OFF, K, K, K, K, K}},
    {"19", {19200, 0, 0, 0, OFF, OFF, K, K, K, K, K}},
    // Keyword form: only what is named changes.
    {"baud=9600 parity=n data=8 stop=1", {9600, 'N', 8, 2, K, K, K, K, K, K, K}},
    {"BAUD=96 PARITY=E DATA=7 STOP=2", {9600, 'E', 7, 4, K, K, K, K, K, K, K}},
    {"stop=1.5", {0, 0, 0, 3, K, K, K, K, K, K, K}},
    {"xon=on octs=off odsr=off idsr=off to=on", {0, 0, 0, 0, ON, OFF, OFF, OFF, K, K, ON}},
    {"dtr=on rts=off", {0, 0, 0, 0, K, K, K, K, ON, OFF, K}},
    {"dtr=hs rts=hs octs=on", {0, 0, 0, 0, K, ON, K, K, HS, HS, K}},
    {"  baud = 1200   parity=s  ", {1200, 'S', 0, 0, K, K, K, K, K, K, K}},
    {"baud=300 baud=600", {600, 0, 0, 0, K, K, K, K, K, K, K}},
};

const char* const UNREADABLE[] = {
    "", "   ", "fast", "9600,N,8,1,x,", "9600,", "9600,,8,1", "9600,N,8,1,", "9600,Q,8,1", "9600,N,9,1",
    "9600,N,4,1", "9600,N,8,3", "9600,N,8,1,r", "0", "-9600", "96OO", "1234567890", "9600,N,8,1,x,1",
    "baud=", "baud=fast", "parity=x", "data=9", "stop=0", "xon=yes", "octs=hs", "rts=tg", "speed=9600",
    "baud=9600,parity=n", "=9600", "baud 9600 parity=n",
};

std::string describe(const PortSettings& s) {
    return "baud " + std::to_string(s.baud) + " parity " + (s.parity ? std::string(1, s.parity) : "-") +
           " data " + std::to_string(s.data_bits) + " stop/2 " + std::to_string(s.stop_halves) + " xon " +
           std::to_string(s.xon) + " octs " + std::to_string(s.cts_flow) + " odsr " + std::to_string(s.dsr_flow) +
           " idsr " + std::to_string(s.dsr_sense) + " dtr " + std::to_string(s.dtr) + " rts " +
           std::to_string(s.rts) + " to " + std::to_string(s.timeouts);
}

TEST(SerialSettings, BothFormsAreReadIntoTheSettingsTheyName) {
    for (const Readable& r : READABLE) {
        PortSettings s{};
        ASSERT_TRUE(parse_port_settings(r.text, &s)) << r.text;
        EXPECT_EQ(describe(s), describe(r.expected)) << r.text;
    }
}

TEST(SerialSettings, TextThatCannotBeReadIsRefusedAndChangesNothing) {
    for (const char* text : UNREADABLE) {
        PortSettings s{};
        s.baud = 777;
        EXPECT_FALSE(parse_port_settings(text, &s)) << '"' << text << '"';
        EXPECT_EQ(s.baud, 777) << text;
    }
}

}  // namespace
