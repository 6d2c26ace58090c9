#!/usr/bin/env python3
"""Writes a random, bounded BASIC program for differential testing.

    generate.py SEED > prog.bas

The same seed always gives the same program.  Programs stress what the
interpreter remembers between runs of a statement: loops of every kind
(nested, with STEP, the loop variable changed in the body, left by GOTO or
EXIT), SELECT CASE, block and one-line IF, GOSUB to labels, SUBs and
FUNCTIONs with by-reference and by-value arguments, LOCAL and STATIC,
recursion, arrays erased and dimensioned again inside loops, OPTION BASE and
OPTION DEFAULT, string functions, integer overflow, division by zero and
trapped errors, CLEAR, MEMORY and Eval.  Every loop is bounded and every
call graph has no cycle but bounded self-recursion, so a program ends
quickly; it prints its state as it goes and ends with QUIT.

run.py runs many of them through two interpreters and compares the output.
"""
import random
import sys


class Scope:
    """What a statement may read and write where it stands."""

    def __init__(self, ints, floats, strs, level, routine=None):
        self.ints, self.floats, self.strs = ints, floats, strs
        self.counters = []      # loop counters: read, never assigned
        self.level = level      # 0 at the top, 1 or more in a routine or GOSUB
        self.routine = routine  # the FUNCTION or SUB whose body this is

    def child(self):
        s = Scope(self.ints, self.floats, self.strs, self.level, self.routine)
        s.counters = list(self.counters)
        return s


class Generator:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.labels = 0
        self.counter_names = 0
        self.lines = []
        self.gosubs = []        # labels of GOSUB blocks
        self.subs = []          # (name, params)  params: list of (name, kind)
        self.functions = []     # (name, params)
        self.arrays = {}        # name -> number of dimensions
        self.bounds = {}        # name -> bound of every dimension
        self.base = 0
        self.default_float = True
        self.locals = []        # loop counters of the routine being written
        self.fresh_names = 0
        self.specials = set()   # helper FUNCTIONs written by special_routines

    # ----- small pieces -------------------------------------------------
    def chance(self, p):
        return self.r.random() < p

    def pick(self, seq):
        return self.r.choice(seq)

    def label(self):
        self.labels += 1
        return "L%d" % self.labels

    def counter(self, kind="%"):
        self.counter_names += 1
        return ("I%d%%" if kind == "%" else "F%d!") % self.counter_names

    # ----- expressions --------------------------------------------------
    def int_atom(self, s):
        choices = [lambda: str(self.r.randint(-3, 12)),
                   lambda: self.pick(s.ints)]
        if s.counters:
            choices.append(lambda: self.pick(s.counters))
        if self.chance(0.05):
            return self.pick(["9223372036854775807", "-9223372036854775807", "1000000007"])
        return self.pick(choices)()

    def subscripts(self, name, s):
        out = []
        for bound in self.bounds[name]:
            k = self.r.random()
            if k < 0.3 and s.counters:
                c = self.pick(s.counters)
                out.append(c if self.chance(0.5) else "%s - %d" % (c, self.r.randint(0, 1)))
            elif k < 0.6:
                out.append(str(self.r.randint(self.base, bound)))
            elif k < 0.93:
                out.append("Abs(%s) Mod %d + %d" % (self.int_atom(s), bound - self.base + 1, self.base))
            else:
                out.append(str(self.pick([bound + 1, self.base - 1, 2.5])))
        return "%s(%s)" % (name, ", ".join(out))

    def element(self, suffix, s):
        names = [n for n in self.arrays if n.endswith(suffix)]
        return self.subscripts(self.pick(names), s) if names else None

    def call(self, suffix, s, d):
        """A FUNCTION call of the given result type, or None."""
        fs = [f for f in self.functions if f[0].endswith(suffix)
              and (s.routine is None or self.functions.index(f) > self.routine_index(s) or f[0] == s.routine)]
        if not fs:
            return None
        name, params = self.pick(fs)
        depth = "%s - 1" % params[0][0] if name == s.routine else str(self.r.randint(0, 2))
        args = [depth] + [self.argument(kind, s, d) for _, kind in params[1:]]
        return "%s(%s)" % (name, ", ".join(args))

    def routine_index(self, s):
        for i, f in enumerate(self.functions):
            if f[0] == s.routine:
                return i
        return -1

    def int_expr(self, s, d=2):
        k = self.r.random()
        if d <= 0 or k < 0.35:
            return self.int_atom(s)
        if k < 0.6:
            op = self.pick(["+", "-", "*", "\\", "Mod", "And", "Or", "Xor", "<<", "+", "-"])
            return "%s %s %s" % (self.int_expr(s, d - 1), op, self.int_atom(s))
        if k < 0.67:
            e = self.element("%", s)
            if e:
                return e
        if k < 0.75:
            c = self.call("%", s, d)
            if c:
                return c
        return self.pick([
            lambda: "Len(%s)" % self.str_expr(s, d - 1),
            lambda: "Instr(%s, %s)" % (self.str_expr(s, d - 1), self.pick(['"a"', '"b"', '"ab"'])),
            lambda: "(%s %s %s)" % (self.int_expr(s, d - 1), self.pick(["=", "<>", "<", ">=", ">"]), self.int_atom(s)),
            lambda: "Abs(%s)" % self.int_expr(s, d - 1),
            lambda: "Cint(%s)" % self.float_expr(s, d - 1),
            lambda: "Max(%s, %s)" % (self.int_expr(s, d - 1), self.int_atom(s)),
            lambda: "Asc(%s)" % self.str_expr(s, d - 1),
            lambda: "(%s)" % self.int_expr(s, d - 1),
            lambda: 'Eval("%s")' % self.pick(["A% * 2 + 1", "B% - A%", "Len(S$)", "I1% + 1"]),
            lambda: 'Eval("%s" + Str$(%s))' % (self.pick(["A% + ", "B% * ", "Len(T$) - "]), self.int_atom(s)),
        ])()

    def float_expr(self, s, d=2):
        k = self.r.random()
        if d <= 0 or k < 0.3:
            return self.pick([lambda: self.pick(["2.5", "0.1", "-3.75", "1E30", "0.5", "7"]),
                              lambda: self.pick(s.floats),
                              lambda: self.int_atom(s)])()
        if k < 0.6:
            op = self.pick(["+", "-", "*", "/", "+", "^"])
            rhs = self.float_expr(s, 0) if op != "^" else self.pick(["2", "0.5", "3"])
            return "%s %s %s" % (self.float_expr(s, d - 1), op, rhs)
        if k < 0.67:
            e = self.element("!", s)
            if e:
                return e
        if k < 0.75:
            c = self.call("!", s, d)
            if c:
                return c
        return self.pick([
            lambda: "Sqr(Abs(%s))" % self.float_expr(s, d - 1),
            lambda: "Int(%s)" % self.float_expr(s, d - 1),
            lambda: "Sin(%s)" % self.float_expr(s, d - 1),
            lambda: "Val(%s)" % self.str_expr(s, d - 1),
            lambda: "Min(%s, %s)" % (self.float_expr(s, d - 1), self.float_expr(s, 0)),
            lambda: "(%s)" % self.float_expr(s, d - 1),
            lambda: self.pick(["P", "Q"]),   # typed by OPTION DEFAULT
        ])()

    def str_expr(self, s, d=2):
        k = self.r.random()
        if d <= 0 or k < 0.3:
            return self.pick([lambda: self.pick(['"ab"', '""', '"Hello"', '"x"', '"b a"', '"a,b"', '"(x)"',
                                                 '"it\'s"', '" : "']),
                              lambda: self.pick(s.strs)])()
        if k < 0.55:
            return "%s + %s" % (self.str_expr(s, d - 1), self.str_expr(s, 0))
        if k < 0.62:
            e = self.element("$", s)
            if e:
                return e
        if k < 0.7:
            c = self.call("$", s, d)
            if c:
                return c
        return self.pick([
            lambda: "Left$(%s, %s)" % (self.str_expr(s, d - 1), self.int_atom(s)),
            lambda: "Right$(%s, %d)" % (self.str_expr(s, d - 1), self.r.randint(0, 3)),
            lambda: "Mid$(%s, %d, %d)" % (self.str_expr(s, d - 1), self.r.randint(1, 3), self.r.randint(0, 3)),
            lambda: "UCase$(%s)" % self.str_expr(s, d - 1),
            lambda: "LCase$(%s)" % self.str_expr(s, d - 1),
            lambda: "Chr$(65 + Abs(%s) Mod 26)" % self.int_expr(s, d - 1),
            lambda: "Str$(%s)" % self.pick([self.int_expr, self.float_expr])(s, d - 1),
            lambda: "Hex$(%s)" % self.int_expr(s, d - 1),
            lambda: 'String$(Abs(%s) Mod 4, "z")' % self.int_atom(s),
            lambda: "Space$(%d)" % self.r.randint(0, 2),
        ])()

    def expr_of(self, suffix, s, d=2):
        return {"%": self.int_expr, "!": self.float_expr, "$": self.str_expr}[suffix](s, d)

    def cond(self, s):
        k = self.r.random()
        if k < 0.5:
            c = "%s %s %s" % (self.int_expr(s, 1), self.pick(["=", "<>", "<", ">", "<=", ">="]), self.int_atom(s))
        elif k < 0.7:
            c = "%s %s %s" % (self.float_expr(s, 1), self.pick(["<", ">", ">="]), self.float_expr(s, 0))
        else:
            c = "%s %s %s" % (self.str_expr(s, 1), self.pick(["=", "<>", "<", ">"]), self.str_expr(s, 0))
        if self.chance(0.2):
            c = "%s %s %s" % (c, self.pick(["And", "Or"]), self.cond(s))
        return c

    def argument(self, kind, s, d):
        """By reference when it is a plain variable, by value otherwise."""
        pools = {"%": s.ints, "!": s.floats, "$": s.strs}
        k = self.r.random()
        if k < 0.45:
            return self.pick(pools[kind])
        if k < 0.55:
            e = self.element(kind, s)
            if e:
                return e
        return self.expr_of(kind, s, 1)

    # ----- statements ---------------------------------------------------
    def emit(self, ind, text):
        if self.chance(0.08) and not text.endswith(":"):
            text += self.pick([" ' note", "' x, y)", " : ' after a colon"])
        self.lines.append("  " * ind + text)

    def target(self, s):
        k = self.r.random()
        if k < 0.55:
            name = self.pick(s.ints + s.floats + s.strs)
            return name, name[-1] if name[-1] in "%$!" else ("!" if self.default_float else "%")
        e = self.element(self.pick("%!$"), s)
        if e:
            return e, e.split("(")[0][-1]
        return self.target(s)

    def simple(self, s):
        """One statement that fits on a line (after THEN, ELSE or a colon)."""
        k = self.r.random()
        if k < 0.45:
            t, suffix = self.target(s)
            return "%s = %s" % (t, self.expr_of(suffix, s))
        if k < 0.65:
            return "PRINT " + "; ".join(self.expr_of(self.pick("%!$"), s, 1) for _ in range(self.r.randint(1, 3)))
        if k < 0.75 and self.gosubs and s.routine is None:
            return "GOSUB " + self.pick(self.gosubs)
        if k < 0.85:
            c = self.sub_call(s)
            if c:
                return c
        if k < 0.9:
            return "PRINT ZV.Errno; ZV.ErrMsg$"
        return self.pick(["A% = A% + 1", "S$ = S$ + \"q\"", "X! = X! / 2", "B% = B% * 1000003"])

    def sub_call(self, s):
        allowed = [x for x in self.subs if s.routine is None or x[0] == s.routine
                   or self.subs.index(x) > self.sub_index(s)]
        if not allowed:
            return None
        name, params = self.pick(allowed)
        depth = "%s - 1" % params[0][0] if name == s.routine else str(self.r.randint(0, 2))
        n = len(params) - (1 if self.chance(0.15) else 0)
        args = [depth] + [self.argument(kind, s, 1) if self.chance(0.9) else "" for _, kind in params[1:n]]
        if self.chance(0.3):
            return "%s(%s)" % (name, ", ".join(args))
        return "%s %s" % (name, ", ".join(args))

    def sub_index(self, s):
        for i, x in enumerate(self.subs):
            if x[0] == s.routine:
                return i
        return -1 if s.routine in (None, "#gosub") else len(self.subs)

    def block(self, s, ind, depth, n):
        for _ in range(n):
            self.statement(s, ind, depth)

    def statement(self, s, ind, depth):
        k = self.r.random()
        if depth > 0 and self.chance(0.22):
            self.remembered(s, ind, depth)
            return
        if depth <= 0 or k < 0.34:
            self.emit(ind, self.simple(s))
            if self.chance(0.15):
                self.lines[-1] += ": " + self.simple(s)
        elif depth > 0 and k < 0.4:
            self.hazard(s, ind, depth)
        elif k < 0.52:
            self.for_loop(s, ind, depth)
        elif k < 0.62:
            self.do_loop(s, ind, depth)
        elif k < 0.72:
            self.if_block(s, ind, depth)
        elif k < 0.78:
            self.emit(ind, "IF %s THEN %s ELSE %s" % (self.cond(s), self.simple(s), self.simple(s)))
        elif k < 0.84:
            self.select(s, ind, depth)
        elif k < 0.88 and self.arrays:
            name = self.pick(list(self.arrays))
            self.emit(ind, "ERASE %s" % name)
            self.emit(ind, "DIM %s(%s)" % (name, ", ".join(str(b) for b in self.bounds[name])))
        elif k < 0.9:
            self.emit(ind, "MEMORY")
        elif k < 0.93:
            self.emit(ind, "ON ERROR SKIP %d" % self.r.randint(1, 2))
            self.emit(ind, self.pick(["A% = 1E30", "PRINT 1 \\ 0", "X! = 1 / 0",
                                      "S$ = String$(200, \"x\") + String$(100, \"y\")",
                                      "PRINT %s" % self.subscripts(self.pick(list(self.arrays)), s)
                                      if self.arrays else "PRINT 0"]))
            self.emit(ind, "PRINT ZV.Errno; ZV.ErrMsg$")
            self.emit(ind, "ON ERROR IGNORE")
        elif k < 0.935:
            self.default_float = not self.default_float
            self.emit(ind, "OPTION DEFAULT %s" % ("FLOAT" if self.default_float else "INTEGER"))
            self.emit(ind, "P = P + 1: Q = %s: PRINT P; Q" % self.int_atom(s))
        else:
            self.hazard(s, ind, depth)

    def hazard(self, s, ind, depth):
        """Statements that change what a remembered position found."""
        k = self.r.randint(0, 9)
        if k == 0 and s.level > 0:
            self.emit(ind, "IF D%% = %d THEN LOCAL %s" % (self.r.randint(0, 2), self.pick(["A%", "X!", "T$"])))
        elif k == 1 and self.arrays:
            name = self.pick(list(self.arrays))
            bounds = [self.r.randint(1, 5) for _ in range(self.r.randint(1, 3))]
            self.emit(ind, "ERASE %s: DIM %s(%s)" % (name, name, ", ".join(map(str, bounds))))
        elif k == 2 and s.level == 0:
            v = self.counter()
            self.emit(ind, "FOR %s = 1 TO %d: A%% = A%% + %s: NEXT %s" % (v, self.r.randint(0, 3), v, v))
        elif k == 3:
            v, lab = self.counter(), self.label()
            self.declare_counter(s, ind, v)
            self.emit(ind, "%s = 0" % v)
            self.emit(0, lab + ":")
            self.emit(ind, "%s = %s + 1: %s" % (v, v, self.simple(s)))
            self.emit(ind, "IF %s < %d THEN GOTO %s" % (v, self.r.randint(1, 3), lab))
        elif k == 4:
            self.emit(ind, 'PRINT Eval("%s")' % self.pick(["A% + 1", "X! * 2", "S$ + T$", "Len(T$) + B%", "P + Q"]))
        elif k == 5:
            self.emit(ind, "IF %s THEN %s: %s ELSE %s: %s" % (self.cond(s), self.simple(s), self.simple(s),
                                                          self.simple(s), self.simple(s)))
        elif k == 6 and s.level == 0 and self.chance(0.3):
            self.emit(ind, "CLEAR")
            self.emit(ind, "ON ERROR IGNORE")
        elif k == 7 and self.arrays:
            name = self.pick(list(self.arrays))
            self.emit(ind, "PRINT %s: %s = %s" % (self.subscripts(name, s), self.subscripts(name, s),
                                                 self.expr_of(name[-1], s, 1)))
        elif k == 8:
            self.emit(ind, "RESTORE: READ %s, %s, %s" % (self.pick(s.ints), self.pick(s.strs), self.pick(s.floats)))
        else:
            self.emit(ind, "ON ERROR SKIP: %s" % self.pick(["A% = 9223372036854775807 * 1.5", "B% = B% \\ 0",
                                                            'T$ = Mid$(T$, 0, 1)', "PRINT Asc(\"\")"]))

    def loop_body(self, s, ind, depth, leave):
        """A loop's body; `leave` is the statement that leaves the loop early."""
        self.block(s, ind, depth - 1, self.r.randint(1, 3))
        if self.chance(0.3):
            self.emit(ind, "IF %s THEN %s" % (self.cond(s), leave))
        if self.chance(0.3):
            self.block(s, ind, depth - 1, 1)

    def for_loop(self, s, ind, depth):
        inner = s.child()
        upward = False
        if self.chance(0.2):
            v = self.counter("!")
            head = "FOR %s = %s TO %s STEP %s" % (v, self.pick(["0", "0.5", "-1"]), self.pick(["1.5", "2", "0"]),
                                                  self.pick(["0.5", "0.25", "-0.5", "1"]))
        else:
            v = self.counter()
            a, b = self.r.randint(-1, 2), self.r.randint(0, 4)
            head = self.pick(["FOR %s = %d TO %d" % (v, a, b),
                              "FOR %s = %d TO %d STEP -1" % (v, b, a),
                              "FOR %s = %d TO %d STEP %d" % (v, a, b + 2, self.r.randint(1, 3)),
                              "FOR %s = 1 TO Abs(%s) Mod 4" % (v, self.int_atom(s))])
            upward = "STEP -" not in head
        self.declare_counter(s, ind, v)
        inner.counters.append(v)
        out = self.label() if self.chance(0.25) else None
        self.emit(ind, head)
        self.loop_body(inner, ind + 1, depth, "GOTO " + out if out else "EXIT FOR")
        if upward and self.chance(0.15):
            self.emit(ind + 1, "%s = %s + 1" % (v, v))
        self.emit(ind, self.pick(["NEXT %s" % v, "NEXT"]))
        if out:
            self.emit(0, out + ":")
        self.emit(ind, "PRINT \"for\"; %s" % v)

    def declare_counter(self, s, ind, v):
        if s.level > 0:
            self.locals.append(v)

    def declare_locals(self, at):
        """Makes the loop counters of the routine or GOSUB block begun at `at` its locals."""
        if self.locals:
            self.lines.insert(at, "  LOCAL " + ", ".join(self.locals))
        self.locals = []

    def do_loop(self, s, ind, depth):
        inner = s.child()
        c = self.counter()
        n = self.r.randint(0, 4)
        self.declare_counter(s, ind, c)
        self.emit(ind, "%s = 0" % c)
        inner.counters.append(c)
        form = self.r.randint(0, 2)
        out = self.label() if self.chance(0.2) else None
        leave = "GOTO " + out if out else ("EXIT DO" if form < 2 else "%s = %d" % (c, n))
        self.emit(ind, ["DO WHILE %s < %d" % (c, n), "DO", "WHILE %s < %d" % (c, n)][form])
        self.emit(ind + 1, "%s = %s + 1" % (c, c))
        self.loop_body(inner, ind + 1, depth, leave)
        self.emit(ind, ["LOOP", "LOOP UNTIL %s >= %d" % (c, n), "WEND"][form])
        if out:
            self.emit(0, out + ":")
        self.emit(ind, "PRINT \"do\"; %s" % c)

    def if_block(self, s, ind, depth):
        self.emit(ind, "IF %s THEN" % self.cond(s))
        self.block(s, ind + 1, depth - 1, self.r.randint(1, 2))
        for _ in range(self.r.randint(0, 2)):
            self.emit(ind, "ELSEIF %s THEN" % self.cond(s))
            self.block(s, ind + 1, depth - 1, 1)
        if self.chance(0.5):
            self.emit(ind, "ELSE")
            self.block(s, ind + 1, depth - 1, self.r.randint(1, 2))
        self.emit(ind, self.pick(["END IF", "ENDIF"]))

    def select(self, s, ind, depth):
        if self.chance(0.7):
            self.emit(ind, "SELECT CASE %s" % self.int_expr(s, 1))
            cases = ["CASE %d, %d" % (self.r.randint(-1, 3), self.r.randint(4, 6)),
                     "CASE %d TO %d" % (self.r.randint(0, 5), self.r.randint(3, 9)),
                     "CASE IS > %d" % self.r.randint(5, 20), "CASE -1", "CASE 2.5, IS < -5"]
        else:
            self.emit(ind, "SELECT CASE %s" % self.str_expr(s, 1))
            cases = ['CASE "ab", "x"', 'CASE "A" TO "M"', 'CASE IS < "c"', 'CASE ""', 'CASE "Hello"']
        for case in self.r.sample(cases, self.r.randint(1, 3)):
            self.emit(ind, case)
            self.block(s, ind + 1, depth - 1, self.r.randint(1, 2))
        if self.chance(0.5):
            self.emit(ind, "CASE ELSE")
            self.block(s, ind + 1, depth - 1, 1)
        self.emit(ind, "END SELECT")

    # ----- positions run again under changed state ---------------------
    # Each piece below runs the same statements several times in a loop, and
    # changes between the runs what those statements found the last time:
    # a variable's type, slot or level, OPTION DEFAULT, an array's bounds,
    # the CASE a SELECT takes, the PRINT items' output, a built-in's
    # arguments going out of range.  Errors come at some runs only.
    def fresh(self):
        self.fresh_names += 1
        return "Z%d" % self.fresh_names

    def trap(self, ind):
        k = self.r.random()
        if k < 0.75:
            self.emit(ind, "ON ERROR IGNORE")
        elif k < 0.9:
            self.emit(ind, "ON ERROR SKIP %d" % self.r.randint(2, 6))

    def loop_head(self, s, ind, lo, hi):
        """A FOR over lo..hi (an integer or float counter); returns the counter."""
        if self.chance(0.2):
            v = self.counter("!")
            step = self.pick(["0.5", "0.25", "1", "0.75"])
            self.declare_counter(s, ind, v)
            self.emit(ind, "FOR %s = %s TO %s STEP %s" % (v, lo, hi, step))
        else:
            v = self.counter()
            self.declare_counter(s, ind, v)
            if self.chance(0.2):
                self.emit(ind, "FOR %s = %s TO %s STEP -1" % (v, hi, lo))
            else:
                self.emit(ind, "FOR %s = %s TO %s" % (v, lo, hi))
        return v

    def loop_end(self, ind, v):
        self.emit(ind, self.pick(["NEXT %s" % v, "NEXT"]))

    def remembered(self, s, ind, depth):
        kinds = [self.type_churn, self.default_churn, self.slot_churn, self.select_churn,
                 self.print_churn, self.array_churn, self.string_churn, self.loop_churn,
                 self.call_churn]
        self.pick(kinds)(s, ind, depth)

    def uses_of(self, z, c):
        forms = ["%s", "%s + 1", "%s * 2.5", "1 - %s", "%s + " + c + " * 2", c + " * 2 + %s",
                 "%s \\ 2", "%s Mod 3", "(%s = " + c + ")", "%s(1)", "%s(" + c + " Mod 3)",
                 "%s$ + \"!\"", "Len(%s$)", "%s% + 1", "%s! / 4", "-%s", "%s + %s", "%s - " + c]
        if "Tf%" in self.specials:
            forms.append("%s + Tf%(" + c + ") + %s")
        out = []
        for _ in range(self.r.randint(2, 5)):
            f = self.pick(forms)
            out.append(f.replace("%s", z))
        return out

    def type_churn(self, s, ind, depth):
        """One name made again with another type, or as an array, between runs."""
        z = self.fresh()
        self.trap(ind)
        c = self.loop_head(s, ind, "1", str(self.r.randint(4, 9)))
        self.emit(ind + 1, "ERASE %s" % z)
        self.emit(ind + 1, "SELECT CASE Int(%s) Mod 4" % c)
        makes = ["%s%% = %s * 3" % (z, c), "%s! = %s / 4" % (z, c),
                 "DIM %s(%d): %s(1) = %s" % (z, self.r.randint(2, 4), z, c), "%s$ = Str$(%s)" % (z, c),
                 "DIM %s%%(3, 2): %s%%(1, 1) = %s" % (z, z, c), "%s = %s + 0.5" % (z, c)]
        self.r.shuffle(makes)
        for i, make in enumerate(makes[:3]):
            self.emit(ind + 1, "CASE %d: %s" % (i, make))
        self.emit(ind + 1, "CASE ELSE: " + makes[3])
        self.emit(ind + 1, "END SELECT")
        for _ in range(self.r.randint(1, 3)):
            self.emit(ind + 1, "PRINT " + "; ".join(self.uses_of(z, c)))
        self.emit(ind + 1, "%s = %s + 1: PRINT %s; ZV.Errno" % (z, z, z))
        if self.chance(0.4):
            self.emit(ind + 1, self.simple(s))
        self.loop_end(ind, c)

    def default_churn(self, s, ind, depth):
        """OPTION DEFAULT changed between runs of the same untyped reads."""
        z = self.fresh()
        self.trap(ind)
        c = self.loop_head(s, ind, "1", str(self.r.randint(3, 7)))
        kinds = ["INTEGER", "FLOAT", "STRING", "INTEGER", "FLOAT"]
        self.emit(ind + 1, "SELECT CASE Int(%s) Mod %d" % (c, self.r.randint(2, 3)))
        for i in range(3):
            self.emit(ind + 1, "CASE %d: OPTION DEFAULT %s" % (i, self.pick(kinds)))
        self.emit(ind + 1, "END SELECT")
        if self.chance(0.5):
            self.emit(ind + 1, "IF %s Mod %d = 0 THEN ERASE %s" % (c, self.r.randint(1, 3), z))
        self.emit(ind + 1, "%s = %s + %s" % (z, z, self.pick(["1.5", "1", c, '"s"'])))
        self.emit(ind + 1, "PRINT " + "; ".join(self.uses_of(z, c)))
        if self.chance(0.5):
            self.emit(ind + 1, "P = %s / 2: PRINT P; Q; P * %s" % (c, c))
        self.loop_end(ind, c)
        self.emit(ind, "OPTION DEFAULT %s" % ("FLOAT" if self.default_float else "INTEGER"))

    def slot_churn(self, s, ind, depth):
        """Variables made and erased in a loop, so that slots are reused by others."""
        names = [self.fresh() for _ in range(4)]
        suffixes = [self.pick("%!$") for _ in names]
        vals = {"%": "%s * 3", "!": "%s / 2", "$": "Str$(%s)"}
        self.trap(ind)
        c = self.loop_head(s, ind, "1", str(self.r.randint(3, 6)))
        order = list(range(4))
        self.r.shuffle(order)
        for i in order[:self.r.randint(2, 4)]:
            self.emit(ind + 1, "%s%s = %s" % (names[i], suffixes[i], vals[suffixes[i]] % c))
        reads = ["%s%s" % (n, x) if x != "$" else "Len(%s$)" % n for n, x in zip(names, suffixes)]
        self.emit(ind + 1, "PRINT %s; %s + %s" % ("; ".join(reads), reads[0], reads[1]))
        erased = self.r.sample(names, self.r.randint(1, 3))
        self.emit(ind + 1, "IF %s Mod 2 THEN ERASE %s ELSE ERASE %s" % (c, ", ".join(erased), erased[0]))
        self.emit(ind + 1, "%s%s = %s: PRINT %s" % (names[order[0]], suffixes[order[0]], vals[suffixes[order[0]]] % c,
                                                  "; ".join(reversed(reads))))
        if self.chance(0.5):
            self.emit(ind + 1, self.simple(s))
        self.loop_end(ind, c)

    def case_items(self, string):
        if string:
            return ['"A", "C"', '"B" TO "D"', 'IS >= "E"', '" 1"', '"x", ""', 'IS < "B"', '" 3" TO " 5"']
        return ["-2, 0", "3 TO 5", "-5 TO -1", "1", "2.5", "IS > 6", "4 TO 2", "7, 8, 9", "-3",
                "0.5 TO 1.5", "6", "2", "IS <= -4", "10 TO 20", "-1 TO 1, 11"]

    def select_churn(self, s, ind, depth, nested=False):
        """A SELECT run with a selector that varies, ends its CASEs in several ways."""
        c = None
        if not nested:
            self.trap(ind)
            c = self.loop_head(s, ind, str(self.r.randint(-4, 0)), str(self.r.randint(3, 12)))
            s = s.child()
            s.counters.append(c)
            ind += 1
            out = self.label() if self.chance(0.3) else None
        else:
            c, out = self.pick(s.counters), None
        string = self.chance(0.2)
        if string:
            sel = self.pick(["Str$(%s)", "Chr$(65 + Abs(%s) Mod 8)", "Left$(\"ABCDE\", Abs(%s))"]) % c
        else:
            sel = self.pick(["%s", "%s - 2", "%s / 2", "-%s", "%s * 3 Mod 7", "%s + 0.5", "Int(%s)",
                             "Fn%s", "%s * 1.0"]) % c
            if sel.startswith("Fn"):
                sel = self.call("%", s, 1) or c
        if self.chance(0.1):
            string = not string         # items of the other kind: an error at every match test
        items = self.case_items(string)
        if not nested and self.chance(0.3):
            # A CASE value whose type changes between the runs of the SELECT.
            z = self.fresh()
            self.emit(ind, "ERASE %s" % z)
            self.emit(ind, "IF %s Mod 2 THEN %s%% = %s ELSE %s! = %s / 2" % (c, z, c, z, c))
            items = items + [z, "%s TO %s + 1" % (z, z), "IS < %s" % z, "P, %s" % z]
        self.emit(ind, "SELECT CASE %s" % sel)
        n = self.r.randint(1, 10)
        for _ in range(n):
            item = self.pick(items)
            if self.chance(0.1) and not string:
                item += ", " + self.pick(s.ints + s.counters)
            body = self.pick(["PRINT \"c%d\"; %s" % (self.r.randint(0, 99), c),
                              "PRINT \"c\"; %s" % self.int_expr(s, 1),
                              "EXIT FOR" if not nested else "PRINT \"n\"",
                              "GOTO %s" % out if out else "PRINT \"g\"",
                              "GOSUB %s" % self.pick(self.gosubs) if self.gosubs and s.routine is None else "A% = A% + 1",
                              "NEST", "", self.simple(s)])
            if body == "NEST":
                if nested:
                    body = "PRINT \"deep\""
                else:
                    self.emit(ind, "CASE %s" % item)
                    self.select_churn(s, ind + 1, depth, nested=True)
                    continue
            if self.chance(0.5) or not body:
                self.emit(ind, "CASE %s" % item)
                if body:
                    self.emit(ind + 1, body)
            else:
                self.emit(ind, "CASE %s: %s" % (item, body))
        if self.chance(0.6):
            self.emit(ind, "CASE ELSE")
            if self.chance(0.7):
                self.emit(ind + 1, "PRINT \"else\"; %s" % c)
        self.emit(ind, "END SELECT")
        if not nested:
            self.loop_end(ind - 1, c)
            if out:
                self.emit(0, out + ":")
            self.emit(ind - 1, "PRINT \"sel\"; %s; ZV.Errno" % c)

    def print_item(self, s, c):
        k = self.r.random()
        if k < 0.2:
            return c
        if k < 0.3:
            return "Tab(%s)" % self.pick(["10", "30", "%s * 7" % c, "79", "2"])
        if k < 0.35:
            return "Spc(%s)" % self.pick(["2", "%s" % c, "0"])
        if k < 0.5 and "Pf%" in self.specials:
            return "Pf%%(%s)" % c
        if k < 0.55 and "Sf$" in self.specials:
            return "Sf$(%s)" % c
        return self.expr_of(self.pick("%!$"), s, 1)

    def print_churn(self, s, ind, depth):
        """PRINT lists of many items and separators, whose items may PRINT too."""
        self.trap(ind)
        c = self.loop_head(s, ind, str(self.r.randint(-1, 1)), str(self.r.randint(2, 5)))
        inner = s.child()
        inner.counters.append(c)
        for _ in range(self.r.randint(1, 3)):
            n = self.r.choice([1, 2, 3, 5, 14, 15, 16, 17])
            text = "PRINT "
            for i in range(n):
                text += self.print_item(inner, c)
                if i < n - 1 or self.chance(0.4):
                    text += self.pick(["; ", ", ", ";", ","])
            self.emit(ind + 1, text)
        if self.chance(0.3):
            self.emit(ind + 1, "PRINT")
        self.loop_end(ind, c)

    def array_churn(self, s, ind, depth):
        """Subscripts at, just inside and outside the bounds; arrays made again with other bounds."""
        z = self.fresh() + self.pick("!%!$")
        two = self.chance(0.35)
        n, m = self.r.randint(2, 6), self.r.randint(2, 3)
        dims = "%d, %d" % (n, m) if two else str(n)
        self.trap(ind)
        self.emit(ind, "DIM %s(%s)" % (z, dims))
        base = self.base
        value = {"$": 'Str$(%s)', "%": "%s * 3", "!": "%s / 4"}[z[-1]]
        number = {"$": '"k"', "%": self.pick(["7", "2.5", "-1"]), "!": self.pick(["1", "0.5", "-2"])}[z[-1]]
        k = self.r.random()
        if k < 0.6:
            c = self.loop_head(s, ind, str(base - 1), str(n + 1))
            subs = ["%s", "%s + 1", "%s - 1", "%s * 2", "%s + 0.5", "%s - 0.5", "%s + 0.49", "2 * %s", "%s * 1000000000"]
            def ref():
                a = self.pick(subs) % c
                return "%s(%s)" % (z, a + ", " + self.pick(["1", c, c + " - 1"]) if two else a)
            self.emit(ind + 1, "%s = %s" % (ref(), value % c))
            self.emit(ind + 1, "%s = %s" % (ref(), number))
            self.emit(ind + 1, "PRINT " + "; ".join(ref() for _ in range(self.r.randint(2, 5))))
            if self.chance(0.3):
                self.emit(ind + 1, "IF %s = %d THEN ERASE %s: DIM %s(%s)" % (c, n // 2, z, z, dims if self.chance(0.5) else str(n + 2)))
            self.loop_end(ind, c)
        elif k < 0.8:
            c = self.loop_head(s, ind, "1", str(self.r.randint(3, 6)))
            other = self.pick(["%s + 1" % c, "%d" % (n + 1), "%s + 1, 2" % c])
            self.emit(ind + 1, "ERASE %s: DIM %s(%s)" % (z, z if self.chance(0.8) else z[:-1] + self.pick("%!$"), other))
            self.emit(ind + 1, "%s(%s) = %s: %s(1) = %s" % (z, c, value % c, z, number))
            self.emit(ind + 1, "PRINT %s(%s); %s(%s + 1); %s(%s - 1); %s(%s, 1)" % (z, c, z, c, z, c, z, c))
            self.loop_end(ind, c)
        else:
            edges = ["0.5", "-0.5", "%d + 0.49" % n, "%d + 0.5" % n, "-0.49999", "%d.5" % base, "%d - 0.5" % base,
                     "%d" % n, "%d" % (n + 1), "%d" % (base - 1)]
            c = self.loop_head(s, ind, "1", "3")
            for e in self.r.sample(edges, 4):
                a = "%s, 1" % e if two else e
                self.emit(ind + 1, "%s(%s) = %s: PRINT %s(%s); ZV.Errno" % (z, a, number, z, a))
            self.loop_end(ind, c)
        self.emit(ind, "PRINT %s(%s); ZV.Errno" % (z, "%d, %d" % (base, base) if two else str(base)))

    def string_churn(self, s, ind, depth):
        """Several-argument string built-ins whose later arguments go out of range."""
        z = self.fresh() + "$"
        self.trap(ind)
        self.emit(ind, "%s = %s" % (z, self.pick(['"abcdef"', 'String$(250, "x")', '"b a,b"', '""',
                                                   'String$(200, "y") + "abc"'])))
        c = self.loop_head(s, ind, str(self.r.randint(-1, 1)), str(self.r.randint(3, 7)))
        forms = ["Left$(%s, %s)", "Right$(%s, %s - 1)", "Mid$(%s, %s, %s - 1)", "Mid$(%s, %s)",
                 "Instr(%s, %s, \"c\")", "Instr(%s, Left$(\"cd\", %s))", "Mid$(%s, 2, %s * 100)",
                 "Left$(%s, %s * 1E10)", "Mid$(%s, %s / 2, 2)", "Right$(%s + %s, 3)"]
        if "Mf%" in self.specials:
            forms += ["Mid$(%s, Mf%%(%s), 2)", "Left$(%s, Mf%%(%s))"]
        if "Pf%" in self.specials:
            forms += ["Instr(Pf%%(%s), %s, \"a\")"]
        def use():
            f = self.pick(forms)
            if f.startswith("Instr(%s, %s") or f.startswith("Instr(Pf"):
                return f.replace("%s", c, 1).replace("%s", z, 1) if "Pf" not in f else f % (c, z)
            if f.startswith("Right$(%s + %s"):
                return f % (z, "Str$(%s)" % c)
            if "%s" in f and f.count("%s") == 3:
                return f % (z, c, c)
            if "Instr(%s, Left$" in f:
                return f % (z, c)
            return f % (z, c)
        for _ in range(self.r.randint(1, 3)):
            self.emit(ind + 1, "PRINT " + "; ".join(use() for _ in range(self.r.randint(1, 4))) + "; ZV.Errno")
        if self.chance(0.5):
            self.emit(ind + 1, "%s = %s + %s" % (z, z, self.pick(['"q"', 'Str$(%s)' % c, 'String$(50, "w")'])))
            self.emit(ind + 1, "PRINT Len(%s); Right$(%s, 4); ZV.Errno" % (z, z))
        if self.chance(0.3):
            self.emit(ind + 1, "MEMORY")
        self.loop_end(ind, c)

    def loop_churn(self, s, ind, depth):
        """Float steps, NEXT of an outer counter, loops left by GOTO and begun again, GOSUB in loops."""
        self.trap(ind)
        k = self.r.random()
        if k < 0.4:
            a = self.counter("!")
            b = self.counter()
            self.declare_counter(s, ind, a)
            self.declare_counter(s, ind, b)
            self.emit(ind, "FOR %s = %s" % (a, self.pick(["0 TO 1 STEP 0.1", "1 TO 0 STEP -0.3", "0 TO 2 STEP 1 / 3",
                                                         "-1 TO 1 STEP 0.25", "0.5 TO 2.5"])))
            self.emit(ind + 1, "FOR %s = 1 TO %d" % (b, self.r.randint(2, 4)))
            self.emit(ind + 2, "IF %s = 2 THEN NEXT %s" % (b, a))
            self.emit(ind + 2, "PRINT %s; %s;" % (a, b))
            self.emit(ind + 1, "NEXT %s" % b)
            self.emit(ind, "NEXT %s" % a)
            self.emit(ind, "PRINT \"f\"; %s; %s; ZV.Errno" % (a, b))
        elif k < 0.7:
            a, b, out = self.counter(), self.counter(), self.label()
            self.declare_counter(s, ind, a)
            self.declare_counter(s, ind, b)
            self.emit(ind, "FOR %s = 1 TO %d" % (a, self.r.randint(2, 4)))
            self.emit(ind + 1, "FOR %s = 1 TO 5" % b)
            self.emit(ind + 2, "IF %s = %s THEN GOTO %s" % (b, a, out))
            if self.gosubs and s.routine is None and self.chance(0.5):
                self.emit(ind + 2, "GOSUB %s" % self.pick(self.gosubs))
            self.emit(ind + 1, "NEXT %s" % b)
            self.emit(0, out + ":")
            self.emit(ind + 1, "PRINT %s; %s" % (a, b))
            self.emit(ind, "NEXT %s" % a)
        else:
            c = self.loop_head(s, ind, "1", str(self.r.randint(2, 5)))
            inner = s.child()
            inner.counters.append(c)
            if self.gosubs and s.routine is None:
                self.emit(ind + 1, "GOSUB %s" % self.pick(self.gosubs))
            self.emit(ind + 1, "IF %s > 1 THEN A%% = A%% + %s" % (c, c) if self.chance(0.3) else self.simple(inner))
            self.block(inner, ind + 1, depth - 1, 1)
            self.loop_end(ind, c)

    def call_churn(self, s, ind, depth):
        """The same call positions at different levels: recursion, by-reference arguments, locals."""
        fs = [f for f in ("Rk%", "Tf%", "Pf%", "Mf%") if f in self.specials]
        if not fs:
            self.loop_churn(s, ind, depth)
            return
        self.trap(ind)
        c = self.loop_head(s, ind, "0", str(self.r.randint(2, 4)))
        for _ in range(self.r.randint(1, 3)):
            f = self.pick(fs)
            if f == "Rk%":
                arg = self.pick(["A%", "B%", "(%s)" % c, "A% + 1", self.element("%", s) or "B%"])  # never the counter itself
                self.emit(ind + 1, "PRINT Rk%%(%s Mod 3, %s); %s; A%%" % (c, arg, arg))
            elif f == "Tf%":
                self.emit(ind + 1, "PRINT ZT; Tf%%(%s) + ZT; ZT * 2" % c)
            else:
                self.emit(ind + 1, "PRINT %s(%s) + %s(%s + 1); %s" % (f, c, f, c, c))
        if self.chance(0.4):
            self.emit(ind + 1, self.simple(s))
        self.loop_end(ind, c)

    def special_routines(self):
        """FUNCTIONs the pieces above call: recursion with LOCAL, STATIC and a
        by-reference parameter; one changing a global's type; ones that PRINT
        or run MEMORY in the middle of an expression."""
        if self.chance(0.6):
            self.specials.add("Rk%")
            hide = self.chance(0.5)
            v = "A%" if hide else "ZL%"
            self.emit(0, "FUNCTION Rk%(D%, N%)")
            self.emit(1, "IF D% < 0 THEN EXIT FUNCTION")
            self.emit(1, "PRINT \"rk\"; D%; A%;")
            self.emit(1, "LOCAL %s" % v)
            self.emit(1, "STATIC ZC% = 1")
            self.emit(1, "ZC% = ZC% + 1")
            self.emit(1, "%s = N%% * 2 + D%%" % v)
            self.emit(1, "IF D%% > 0 THEN %s = %s + Rk%%(D%% - 1, %s)" % (v, v, v))
            self.emit(1, "N% = N% + 1")
            self.emit(1, "PRINT \"rk\"; D%%; %s; N%%; ZC%%; A%%" % v)
            self.emit(1, "Rk%% = %s Mod 1000" % v)
            self.emit(0, "END FUNCTION")
        if self.chance(0.4):
            self.specials.add("Tf%")
            self.emit(0, "FUNCTION Tf%(D%)")
            self.emit(1, "IF D% < 0 THEN EXIT FUNCTION")
            self.emit(1, "ERASE ZT")
            self.emit(1, "IF D% Mod 2 THEN ZT% = D% ELSE ZT! = D% / 4")
            self.emit(1, "Tf% = D% + 1")
            self.emit(0, "END FUNCTION")
        if self.chance(0.5):
            self.specials.add("Pf%")
            self.emit(0, "FUNCTION Pf%(D%)")
            self.emit(1, "IF D% < 0 THEN EXIT FUNCTION")
            self.emit(1, "PRINT \"<\"; D%; \">\";")
            self.emit(1, "Pf% = D% * 2 + 1")
            self.emit(0, "END FUNCTION")
        if self.chance(0.4):
            self.specials.add("Mf%")
            self.emit(0, "FUNCTION Mf%(D%)")
            self.emit(1, "IF D% < 0 THEN EXIT FUNCTION")
            self.emit(1, "MEMORY")
            self.emit(1, "Mf% = D% + 1")
            self.emit(0, "END FUNCTION")
        if self.chance(0.4):
            self.specials.add("Sf$")
            self.emit(0, "FUNCTION Sf$(D%)")
            self.emit(1, "IF D% < 0 THEN EXIT FUNCTION")
            self.emit(1, "Sf$ = String$(Abs(D%) Mod 5, \"s\") + Left$(\"abc\", D%)")
            self.emit(0, "END FUNCTION")

    # ----- routines and the program ------------------------------------
    def params(self, max_extra):
        kinds = [self.pick("%!$") for _ in range(self.r.randint(0, max_extra))]
        return [("D%", "%")] + [("%s%s" % ("PQRST"[i], k), k) for i, k in enumerate(kinds)]

    def routine_scope(self, name, params):
        ints = ["A%", "B%"] + [p for p, k in params[1:] if k == "%"]
        floats = ["X!", "Y!"] + [p for p, k in params if k == "!"]
        strs = ["S$", "T$"] + [p for p, k in params if k == "$"]
        s = Scope(ints, floats, strs, 1, name)
        s.counters = ["D%"]     # the depth bounds the recursion: never assigned
        return s

    def routine_body(self, s, name):
        at = len(self.lines)
        if self.chance(0.5):
            self.emit(1, "LOCAL A%" if self.chance(0.5) else "LOCAL S$, Y!")
        if self.chance(0.3):
            self.emit(1, "STATIC K% = 5")
            self.emit(1, "K% = K% + 1: PRINT \"static\"; K%")
        self.block(s, 1, 2, self.r.randint(1, 4))
        self.declare_locals(at)

    def define_routines(self):
        for i in range(self.r.randint(0, 3)):
            name, params = "Fn%d%s" % (i, self.pick("%!$")), None
            params = self.params(2)
            self.functions.append((name, params))
        for i in range(self.r.randint(0, 3)):
            self.subs.append(("Sb%d" % i, self.params(3)))
        for name, params in self.functions:
            s = self.routine_scope(name, params)
            self.emit(0, "FUNCTION %s(%s)" % (name, ", ".join(p for p, _ in params)))
            self.emit(1, "IF D% < 0 THEN EXIT FUNCTION")
            self.routine_body(s, name)
            base = self.expr_of(name[-1], s, 1)
            recurse = self.call(name[-1], s, 1) if self.chance(0.6) else None
            if recurse:
                join = " + " if name[-1] != "%" else " - "
                self.emit(1, "IF D%% > 0 THEN %s = %s%s%s ELSE %s = %s" % (name, base, join, recurse, name, base))
            else:
                self.emit(1, "%s = %s" % (name, base))
            if self.chance(0.2):
                self.emit(1, "IF D% = 1 THEN EXIT FUNCTION")
                self.emit(1, "PRINT \"after exit\"")
            self.emit(0, "END FUNCTION")
        self.special_routines()
        for name, params in self.subs:
            s = self.routine_scope(name, params)
            self.emit(0, "SUB %s(%s)" % (name, ", ".join(p for p, _ in params)))
            self.emit(1, "IF D% < 0 THEN EXIT SUB")
            self.routine_body(s, name)
            self.emit(1, "PRINT \"%s\"; D%%; %s" % (name, "; ".join(p for p, _ in params[1:]) or '""'))
            self.emit(0, "END SUB")

    def setup(self):
        self.arrays, self.bounds = {}, {}
        if self.chance(0.4):
            self.base = self.r.randint(0, 1)
            self.emit(0, "OPTION BASE %d" % self.base)
        else:
            self.base = 0
        for name in self.r.sample(["M%", "V!", "W$", "G%"], self.r.randint(1, 3)):
            self.arrays[name] = self.r.randint(1, 3)
            self.bounds[name] = [self.r.randint(2, 4) for _ in range(self.arrays[name])]
            self.emit(0, "DIM %s(%s)" % (name, ", ".join(map(str, self.bounds[name]))))
        self.emit(0, "A% = 3: B% = -2: X! = 1.5: Y! = 0: S$ = \"ab\": T$ = \"Hello\"")

    def show_state(self):
        self.emit(0, "PRINT A%; B%; X!; Y!; \"[\"; S$; \"][\"; T$; \"]\"; P; Q; ZV.Errno")
        for name, dims in self.arrays.items():
            last = ", ".join(str(b) for b in self.bounds[name])
            self.emit(0, "PRINT %s(%s); %s(%s)" % (name, ", ".join([str(self.base)] * dims), name, last))
        self.emit(0, "MEMORY")

    def program(self, end="QUIT"):
        self.emit(0, "' differential test program")
        self.gosubs = [self.label() for _ in range(self.r.randint(0, 2))]
        self.define_routines()
        top = Scope(["A%", "B%"], ["X!", "Y!"], ["S$", "T$"], 0)
        if self.chance(0.85):
            self.emit(0, "ON ERROR IGNORE")
        for segment in range(self.r.randint(1, 3)):
            if segment > 0 and self.chance(0.5):
                self.emit(0, "CLEAR")
                self.default_float = True
                self.emit(0, "ON ERROR IGNORE")
            self.setup()
            again = self.counter()
            self.emit(0, "FOR %s = 1 TO 2" % again)
            top.counters = [again]
            self.block(top, 1, 3, self.r.randint(3, 8))
            self.emit(0, "NEXT %s" % again)
            self.show_state()
        self.emit(0, end)
        self.emit(0, 'DATA 7, "data", 2.5, 8')
        for label in self.gosubs:
            self.emit(0, label + ":")
            s = Scope(["A%", "B%"], ["X!", "Y!"], ["S$", "T$"], 1, "#gosub")
            if self.chance(0.5):
                self.emit(1, "LOCAL B%")
            at = len(self.lines)
            self.block(s, 1, 2, self.r.randint(1, 3))
            self.declare_locals(at)
            self.emit(1, "RETURN")
        return "\n".join(self.lines) + "\n"


if __name__ == "__main__":
    sys.stdout.write(Generator(int(sys.argv[1])).program())
