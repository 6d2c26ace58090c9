// Every handler named by the keyword tables, grouped by the module that
// carries it out.  Handlers take no parameters: commands read
// statement_arguments, functions and operators read and write EvalRegisters.
#pragma once

// Interpreter core: engine, errors, program memory, listing
void cmd_run(); void cmd_continue(); void cmd_end(); void cmd_quit(); void cmd_clear();
void cmd_tron(); void cmd_troff(); void cmd_trace(); void cmd_nothing(); void cmd_new();
void cmd_list(); void syntax_error(); void fn_zv_errno(); void fn_zv_errmsg_s();

// Memory
void cmd_memory();

// Declarations
void cmd_dim(); void cmd_local(); void cmd_static(); void cmd_const(); void cmd_erase();

// Program flow
void cmd_if(); void cmd_elseif(); void cmd_else(); void cmd_for(); void cmd_next();
void cmd_exit_for(); void cmd_do(); void cmd_loop(); void cmd_while(); void cmd_wend();
void cmd_exit_do(); void cmd_exit(); void cmd_goto(); void cmd_gosub(); void cmd_return();
void cmd_on(); void cmd_error(); void cmd_randomize(); void cmd_end_sub(); void cmd_exit_sub();
void cmd_end_function(); void cmd_exit_function(); void cmd_sub(); void cmd_function();
void cmd_select_case(); void cmd_case(); void cmd_case_else();

// Statements: PRINT, LET, INPUT, READ and DATA
void cmd_print(); void cmd_let(); void cmd_input(); void cmd_line_input(); void cmd_read();
void cmd_restore();

// Time, system values and host commands
void cmd_system(); void cmd_cls(); void cmd_pause(); void cmd_timer(); void cmd_cursor();
void cmd_colour(); void cmd_settitle(); void fn_date_s(); void fn_time_s(); void fn_timer();
void fn_zv_hres(); void fn_zv_vres(); void fn_zv_device_s(); void fn_zv_cmdline_s();

// Files and file-system commands
void cmd_open(); void cmd_close(); void cmd_seek(); void cmd_chdir(); void cmd_copy();
void cmd_files(); void cmd_kill(); void cmd_load(); void cmd_mkdir(); void cmd_name();
void cmd_rmdir(); void cmd_save(); void fn_input_s(); void fn_eof(); void fn_loc(); void fn_lof();
void fn_cwd_s();

// Editing and settings
void cmd_edit(); void cmd_wedit(); void cmd_option();

// Number formatting
void fn_str_s(); void fn_hex_s(); void fn_oct_s(); void fn_bin_s(); void fn_val();

// Math functions
void fn_acos(); void fn_abs(); void fn_asin(); void fn_atn(); void fn_cint(); void fn_cos();
void fn_deg(); void fn_exp(); void fn_fix(); void fn_int(); void fn_log(); void fn_pi();
void fn_rad(); void fn_rnd_args(); void fn_rnd(); void fn_sgn(); void fn_sin(); void fn_sqr();
void fn_tan(); void fn_max(); void fn_min();

// String and other functions
void fn_asc(); void fn_chr_s(); void fn_inkey_s(); void fn_instr(); void fn_lcase_s();
void fn_left_s(); void fn_len(); void fn_mid_s(); void fn_zv_ver(); void fn_pos();
void fn_right_s(); void fn_space_s(); void fn_spc(); void fn_string_s(); void fn_tab();
void fn_ucase_s(); void fn_eval();

// Operators
void op_power(); void op_multiply(); void op_divide(); void op_int_divide(); void op_mod();
void op_add(); void op_subtract(); void op_not(); void op_shift_left(); void op_shift_right();
void op_not_equal(); void op_greater_equal(); void op_less_equal(); void op_less();
void op_greater(); void op_equal(); void op_and(); void op_or(); void op_xor();
