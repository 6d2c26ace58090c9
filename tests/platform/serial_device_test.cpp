// Port settings written into a termios record: the bits each setting
// stands for, the fields left alone, and the values Linux has no form for.
// (A pseudo-terminal keeps 8 bits and no parity whatever it is given, so
// these bits are checked here rather than read back from a device.)
#include <gtest/gtest.h>
#include <termios.h>

#include "platform/serial_device.h"

namespace {

constexpr PortSwitch K = SWITCH_KEEP, OFF = SWITCH_OFF, ON = SWITCH_ON, HS = SWITCH_HANDSHAKE;

// A record with every bit these settings touch set the other way from
// what the cases expect, where that is possible.
termios starting_record() {
    termios t{};
    t.c_cflag = CS8 | CREAD | CLOCAL;  // before the speed, which shares the word
    cfsetispeed(&t, B4800);
    cfsetospeed(&t, B4800);
    return t;
}

struct Mapping {
    PortSettings settings;
    speed_t speed;
    tcflag_t cflag_bits;  // of PARENB PARODD CMSPAR CSIZE CSTOPB CRTSCTS
    tcflag_t iflag_bits;  // of IXON IXOFF
};
constexpr tcflag_t CFLAG_MASK = PARENB | PARODD | CMSPAR | CSIZE | CSTOPB | CRTSCTS;
constexpr tcflag_t IFLAG_MASK = IXON | IXOFF;

// Fields: baud, parity, data bits, stop bits x2, xon, octs, odsr, idsr, dtr, rts, to.
const Mapping MAPPINGS[] = {
    {{9600, 'N', 8, 2, OFF, OFF, K, K, K, K, K}, B9600, CS8, 0},
    {{19200, 'E', 7, 4, ON, OFF, K, K, K, K, K}, B19200, PARENB | CS7 | CSTOPB, IXON | IXOFF},
    {{110, 'O', 5, 2, K, K, K, K, K, K, K}, B110, PARENB | PARODD | CS5, 0},
    {{300, 'M', 6, 0, K, K, K, K, K, K, K}, B300, PARENB | PARODD | CMSPAR | CS6, 0},
    {{115200, 'S', 8, 0, K, ON, K, K, K, K, K}, B115200, PARENB | CMSPAR | CS8 | CRTSCTS, 0},
    {{0, 0, 0, 0, K, K, K, K, K, HS, K}, B4800, CS8 | CRTSCTS, 0},
    // What is left at zero keeps the record's value; DSR and the lines
    // switched off, or the time-outs, change no bit.
    {{0, 0, 0, 0, K, K, OFF, OFF, ON, ON, ON}, B4800, CS8, 0},
    {{4000000, 0, 0, 0, K, K, K, K, OFF, OFF, K}, B4000000, CS8, 0},
};

TEST(SerialDevice, EachSettingSetsItsTermiosBits) {
    for (const Mapping& m : MAPPINGS) {
        termios t = starting_record();
        ASSERT_TRUE(settings_to_termios(m.settings, t)) << m.settings.baud << m.settings.parity;
        EXPECT_EQ(cfgetospeed(&t), m.speed) << m.settings.baud;
        EXPECT_EQ(cfgetispeed(&t), m.speed) << m.settings.baud;
        EXPECT_EQ(t.c_cflag & CFLAG_MASK, m.cflag_bits) << m.settings.baud << m.settings.parity;
        EXPECT_EQ(t.c_iflag & IFLAG_MASK, m.iflag_bits) << m.settings.baud;
        EXPECT_NE(t.c_cflag & CREAD, 0u);
    }
}

TEST(SerialDevice, HandshakesAndFlowControlAreSwitchedOffWhenAskedTo) {
    termios t = starting_record();
    t.c_cflag |= CRTSCTS | CSTOPB;
    t.c_iflag |= IXON | IXOFF;
    ASSERT_TRUE(settings_to_termios(PortSettings{0, 0, 0, 2, OFF, OFF, K, K, K, K, K}, t));
    EXPECT_EQ(t.c_cflag & (CRTSCTS | CSTOPB), 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
    t.c_cflag |= CRTSCTS;
    ASSERT_TRUE(settings_to_termios(PortSettings{0, 0, 0, 0, K, K, K, K, K, OFF, K}, t));
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << "rts=off leaves no RTS/CTS handshake";
}

TEST(SerialDevice, WhatLinuxHasNoFormForIsRefused) {
    const PortSettings refused[] = {
        {12345, 0, 0, 0, K, K, K, K, K, K, K},  // no such speed
        {0, 0, 0, 3, K, K, K, K, K, K, K},      // 1.5 stop bits
        {0, 0, 0, 0, K, K, ON, K, K, K, K},     // DSR output flow
        {0, 0, 0, 0, K, K, K, ON, K, K, K},     // DSR sensitivity
        {0, 0, 0, 0, K, K, K, K, HS, K, K},     // DTR handshake
        {0, 'X', 0, 0, K, K, K, K, K, K, K},
        {0, 0, 9, 0, K, K, K, K, K, K, K},
    };
    for (const PortSettings& s : refused) {
        termios t = starting_record();
        EXPECT_FALSE(settings_to_termios(s, t)) << s.baud << ' ' << int(s.stop_halves);
    }
}

}  // namespace
