"""What the two checks of the guide share: telling what a check found, and
making sure a check catches each fault of a table, made in copies of a good
input."""
import sys


def arguments(usage):
    """The two paths of the command line and whether --faults came first;
    exits with `usage` for anything else."""
    args = sys.argv[1:]
    faults = args[:1] == ["--faults"]
    if faults:
        args = args[1:]
    if len(args) != 2:
        sys.exit(usage)
    return faults, args


def report(path, found, summary):
    """Prints each problem and fails, or prints the summary."""
    for problem in found:
        print(f"{path}: {problem}")
    if found:
        sys.exit(1)
    print(f"{path}: {summary}")


def run_faults(path, good, faults, check):
    """`faults` is a list of (name, make): make(good) gives the faulty copy;
    check(input) the problems found in it. Fails unless every copy differs
    from `good` and has a problem found."""
    if check(good):
        sys.exit(f"{path} is not good to begin with")
    missed = []
    for name, make in faults:
        changed = make(good)
        found = check(changed) if changed != good else []
        print(f"{name}: {'; '.join(found) if found else 'NOT CAUGHT'}")
        if not found:
            missed.append(name)
    sys.exit(f"not caught: {', '.join(missed)}" if missed else 0)
