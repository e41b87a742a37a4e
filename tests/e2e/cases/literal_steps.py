"""The Windows calls Morvish leaves out (the process list without a process name, the cursor
for clicks whose coordinates are given, the wait for the burst's first timer tick) change
nothing the game sees: the literal-steps build, which makes them all, clicks the same."""
from morvish_e2e.home_runs import differences, home_runs, literal_steps_program
from morvish_e2e.registry import case, check, report

SEEDS = (3, 11, 29)


@case(time_limit=400)
def literal_steps_click_the_same(session):
    literal = literal_steps_program(session)
    program_runs = home_runs(session, session.program, SEEDS)
    literal_runs = home_runs(session, literal, SEEDS)
    check(not differences(program_runs, literal_runs), "; ".join(differences(program_runs, literal_runs)))
    for program, literal in zip(program_runs, literal_runs):
        report(f"seed {program.seed}: {len(program.clicks)} clicks and {len(program.removals)} removals alike; "
               f"Home -> first / last click {program.first_click_ms} / {program.last_click_ms} ms, "
               f"literal steps {literal.first_click_ms} / {literal.last_click_ms} ms")
