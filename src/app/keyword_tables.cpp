// The two keyword tables.  Generated once from the vocabulary; keep the row
// order.  They name the handlers of every module, so they are assembled here,
// above all of them.  A feature that is not built yet has its row all the
// same, with not_built_yet as its handler.
#include "core/engine.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing.h"
#include "core/program.h"
#include "editor/editor.h"
#include "expr/expr.h"
#include "flow/flow.h"
#include "io/files.h"
#include "io/filesystem.h"
#include "statements/statements.h"
#include "vars/vars.h"

const KeywordEntry CommandTable[COMMAND_ROWS + 1] = {
    {"Clear", 0x10, 0, cmd_clear},  // 0x80
    {"Continue", 0x10, 0, cmd_continue},  // 0x81
    {"Data", 0x10, 0, cmd_nothing},  // 0x82
    {"Dim", 0x10, 0, cmd_dim},  // 0x83
    {"Do", 0x10, 0, cmd_do},  // 0x84
    {"ElseIf", 0x10, 0, cmd_elseif},  // 0x85
    {"Else If", 0x10, 0, cmd_elseif},  // 0x86
    {"Case Else", 0x10, 0, cmd_case_else},  // 0x87
    {"Else", 0x10, 0, cmd_else},  // 0x88
    {"Select Case", 0x10, 0, cmd_select_case},  // 0x89
    {"End Select", 0x10, 0, cmd_nothing},  // 0x8A
    {"Case", 0x10, 0, cmd_case},  // 0x8B
    {"End Function", 0x10, 0, cmd_end_function},  // 0x8C
    {"End Sub", 0x10, 0, cmd_end_sub},  // 0x8D
    {"EndIf", 0x10, 0, cmd_nothing},  // 0x8E
    {"End If", 0x10, 0, cmd_nothing},  // 0x8F
    {"End", 0x10, 0, cmd_end},  // 0x90
    {"Exit For", 0x10, 0, cmd_exit_for},  // 0x91
    {"Exit Sub", 0x10, 0, cmd_exit_sub},  // 0x92
    {"Exit Function", 0x10, 0, cmd_exit_function},  // 0x93
    {"Exit Do", 0x10, 0, cmd_exit_do},  // 0x94
    {"Exit", 0x10, 0, cmd_exit},  // 0x95
    {"Erase", 0x10, 0, cmd_erase},  // 0x96
    {"Error", 0x10, 0, cmd_error},  // 0x97
    {"For", 0x10, 0, cmd_for},  // 0x98
    {"Function", 0x10, 0, cmd_function},  // 0x99
    {"GoSub", 0x10, 0, cmd_gosub},  // 0x9A
    {"GoTo", 0x10, 0, cmd_goto},  // 0x9B
    {"If", 0x10, 0, cmd_if},  // 0x9C
    {"Line Input", 0x10, 0, cmd_line_input},  // 0x9D
    {"Input", 0x10, 0, cmd_input},  // 0x9E
    {"Let", 0x10, 0, cmd_let},  // 0x9F
    {"List", 0x10, 0, cmd_list},  // 0xA0
    {"Local", 0x10, 0, cmd_local},  // 0xA1
    {"Loop", 0x10, 0, cmd_loop},  // 0xA2
    {"New", 0x10, 0, cmd_new},  // 0xA3
    {"Next", 0x10, 0, cmd_next},  // 0xA4
    {"On", 0x10, 0, cmd_on},  // 0xA5
    {"Print", 0x10, 0, cmd_print},  // 0xA6
    {"Randomize", 0x10, 0, cmd_randomize},  // 0xA7
    {"Read", 0x10, 0, cmd_read},  // 0xA8
    {"Rem", 0x10, 0, cmd_nothing},  // 0xA9
    {"Restore", 0x10, 0, cmd_restore},  // 0xAA
    {"Return", 0x10, 0, cmd_return},  // 0xAB
    {"Run", 0x10, 0, cmd_run},  // 0xAC
    {"Static", 0x10, 0, cmd_static},  // 0xAD
    {"Sub", 0x10, 0, cmd_sub},  // 0xAE
    {"TROFF", 0x10, 0, cmd_troff},  // 0xAF
    {"TRON", 0x10, 0, cmd_tron},  // 0xB0
    {"Trace", 0x10, 0, cmd_trace},  // 0xB1
    {"Wend", 0x10, 0, cmd_wend},  // 0xB2
    {"While", 0x10, 0, cmd_while},  // 0xB3
    {"Const", 0x10, 0, cmd_const},  // 0xB4
    {"Quit", 0x10, 0, cmd_quit},  // 0xB5
    {"System", 0x10, 0, cmd_system},  // 0xB6
    {"Option", 0x10, 0, cmd_option},  // 0xB7
    {"Cls", 0x10, 0, cmd_cls},  // 0xB8
    {"Pause", 0x10, 0, cmd_pause},  // 0xB9
    {"Timer", 0x50, 0, cmd_timer},  // 0xBA
    {"WEdit", 0x10, 0, cmd_wedit},  // 0xBB
    {"Cursor", 0x10, 0, cmd_cursor},  // 0xBC
    {"Colour", 0x10, 0, cmd_colour},  // 0xBD
    {"Color", 0x10, 0, cmd_colour},  // 0xBE
    {"SetTitle", 0x10, 0, cmd_settitle},  // 0xBF
    {"Chdir", 0x10, 0, cmd_chdir},  // 0xC0
    {"Close", 0x10, 0, cmd_close},  // 0xC1
    {"Copy", 0x10, 0, cmd_copy},  // 0xC2
    {"Files", 0x10, 0, cmd_files},  // 0xC3
    {"Kill", 0x10, 0, cmd_kill},  // 0xC4
    {"Load", 0x10, 0, cmd_load},  // 0xC5
    {"Mkdir", 0x10, 0, cmd_mkdir},  // 0xC6
    {"Name", 0x10, 0, cmd_name},  // 0xC7
    {"Open", 0x10, 0, cmd_open},  // 0xC8
    {"Rmdir", 0x10, 0, cmd_rmdir},  // 0xC9
    {"Seek", 0x10, 0, cmd_seek},  // 0xCA
    {"Save", 0x10, 0, cmd_save},  // 0xCB
    {"Memory", 0x10, 0, cmd_memory},  // 0xCC
    {"Edit", 0x10, 0, cmd_edit},  // 0xCD
    {"", 0, 0, cmd_nothing},
};

const KeywordEntry TokenTable[TOKEN_ROWS + 1] = {
    {"ACos(", 0x41, 0, fn_acos},  // 0x80
    {"Abs(", 0x45, 0, fn_abs},  // 0x81
    {"Asc(", 0x44, 0, fn_asc},  // 0x82
    {"ASin(", 0x41, 0, fn_asin},  // 0x83
    {"Atn(", 0x41, 0, fn_atn},  // 0x84
    {"Bin$(", 0x42, 0, fn_bin_s},  // 0x85
    {"Chr$(", 0x42, 0, fn_chr_s},  // 0x86
    {"Cint(", 0x44, 0, fn_cint},  // 0x87
    {"Cos(", 0x41, 0, fn_cos},  // 0x88
    {"Deg(", 0x41, 0, fn_deg},  // 0x89
    {"ZV.Errno", 0x84, 0, fn_zv_errno},  // 0x8A
    {"ZV.ErrMsg$", 0x82, 0, fn_zv_errmsg_s},  // 0x8B
    {"Exp(", 0x41, 0, fn_exp},  // 0x8C
    {"Fix(", 0x44, 0, fn_fix},  // 0x8D
    {"Hex$(", 0x42, 0, fn_hex_s},  // 0x8E
    {"Inkey$", 0x82, 0, fn_inkey_s},  // 0x8F
    {"Instr(", 0x44, 0, fn_instr},  // 0x90
    {"Int(", 0x44, 0, fn_int},  // 0x91
    {"LCase$(", 0x42, 0, fn_lcase_s},  // 0x92
    {"Left$(", 0x42, 0, fn_left_s},  // 0x93
    {"Len(", 0x44, 0, fn_len},  // 0x94
    {"Log(", 0x41, 0, fn_log},  // 0x95
    {"Mid$(", 0x42, 0, fn_mid_s},  // 0x96
    {"ZV.Ver", 0x81, 0, fn_zv_ver},  // 0x97
    {"Oct$(", 0x42, 0, fn_oct_s},  // 0x98
    {"Pi", 0x81, 0, fn_pi},  // 0x99
    {"Pos", 0x84, 0, fn_pos},  // 0x9A
    {"Rad(", 0x41, 0, fn_rad},  // 0x9B
    {"Right$(", 0x42, 0, fn_right_s},  // 0x9C
    {"Rnd(", 0x41, 0, fn_rnd_args},  // 0x9D
    {"Rnd", 0x81, 0, fn_rnd},  // 0x9E
    {"Sgn(", 0x44, 0, fn_sgn},  // 0x9F
    {"Sin(", 0x41, 0, fn_sin},  // 0xA0
    {"Space$(", 0x42, 0, fn_space_s},  // 0xA1
    {"Spc(", 0x42, 0, fn_spc},  // 0xA2
    {"Sqr(", 0x41, 0, fn_sqr},  // 0xA3
    {"Str$(", 0x42, 0, fn_str_s},  // 0xA4
    {"String$(", 0x42, 0, fn_string_s},  // 0xA5
    {"Tab(", 0x42, 0, fn_tab},  // 0xA6
    {"Tan(", 0x41, 0, fn_tan},  // 0xA7
    {"UCase$(", 0x42, 0, fn_ucase_s},  // 0xA8
    {"Val(", 0x45, 0, fn_val},  // 0xA9
    {"Eval(", 0x47, 0, fn_eval},  // 0xAA
    {"Max(", 0x41, 0, fn_max},  // 0xAB
    {"Min(", 0x41, 0, fn_min},  // 0xAC
    {"For", 0x00, 0, syntax_error},  // 0xAD
    {"Else", 0x00, 0, syntax_error},  // 0xAE
    {"GoSub", 0x00, 0, syntax_error},  // 0xAF
    {"GoTo", 0x00, 0, syntax_error},  // 0xB0
    {"Step", 0x00, 0, syntax_error},  // 0xB1
    {"Then", 0x00, 0, syntax_error},  // 0xB2
    {"To", 0x00, 0, syntax_error},  // 0xB3
    {"Until", 0x00, 0, syntax_error},  // 0xB4
    {"While", 0x00, 0, syntax_error},  // 0xB5
    {"^", 0x25, 0, op_power},  // 0xB6
    {"*", 0x25, 1, op_multiply},  // 0xB7
    {"/", 0x21, 1, op_divide},  // 0xB8
    {"\\", 0x24, 1, op_int_divide},  // 0xB9
    {"Mod", 0x24, 1, op_mod},  // 0xBA
    {"+", 0x27, 2, op_add},  // 0xBB
    {"-", 0x25, 2, op_subtract},  // 0xBC
    {"Not", 0x21, 3, op_not},  // 0xBD
    {"<<", 0x24, 4, op_shift_left},  // 0xBE
    {">>", 0x24, 4, op_shift_right},  // 0xBF
    {"<>", 0x27, 5, op_not_equal},  // 0xC0
    {">=", 0x27, 5, op_greater_equal},  // 0xC1
    {"=>", 0x27, 5, op_greater_equal},  // 0xC2
    {"<=", 0x27, 5, op_less_equal},  // 0xC3
    {"=<", 0x27, 5, op_less_equal},  // 0xC4
    {"<", 0x27, 5, op_less},  // 0xC5
    {">", 0x27, 5, op_greater},  // 0xC6
    {"=", 0x27, 6, op_equal},  // 0xC7
    {"And", 0x24, 7, op_and},  // 0xC8
    {"Or", 0x24, 7, op_or},  // 0xC9
    {"Xor", 0x24, 7, op_xor},  // 0xCA
    {"As", 0x00, 0, syntax_error},  // 0xCB
    {"Date$", 0x82, 0, fn_date_s},  // 0xCC
    {"Time$", 0x82, 0, fn_time_s},  // 0xCD
    {"Timer", 0x84, 0, fn_timer},  // 0xCE
    {"ZV.HRes", 0x84, 0, fn_zv_hres},  // 0xCF
    {"ZV.VRes", 0x84, 0, fn_zv_vres},  // 0xD0
    {"ZV.Device$", 0x82, 0, fn_zv_device_s},  // 0xD1
    {"ZV.CmdLine$", 0x82, 0, fn_zv_cmdline_s},  // 0xD2
    {"Input$(", 0x42, 0, fn_input_s},  // 0xD3
    {"Eof(", 0x44, 0, fn_eof},  // 0xD4
    {"Loc(", 0x44, 0, fn_loc},  // 0xD5
    {"Lof(", 0x44, 0, fn_lof},  // 0xD6
    {"Cwd$", 0x82, 0, fn_cwd_s},  // 0xD7
    {"", 0, 0, cmd_nothing},
};
