"""Checks the CI examples in docs/ci, which neither service runs here: each
file must be YAML of the service's shape (GitHub Actions: jobs of steps that
run or use something; GitLab CI: jobs with a script), and every morvek-ci
command in them must run. The commands run in a scratch folder, in file
order, with the shipped Orbo example placed at the paths that the file's
variables MEMDEF and MAP name and a budget it keeps at BUDGET, the other
variables as the file sets them and the CI system's own ones pointing into
the scratch folder. Each must exit 0: a wrong subcommand, option or format
exits 2.

Usage: check_ci_examples.py MORVEK_CI EXAMPLES_DIR SCRATCH FILE..."""
import os
import shlex
import shutil
import subprocess
import sys

try:
    import yaml
except ImportError:
    sys.exit("the YAML parser is missing: apt-get install python3-yaml")

SCRIPT_KEYS = ("run", "script", "before_script", "after_script")
SHELL_OPERATORS = set("();<>|&")


def fail(path, what):
    sys.exit(f"{path}: {what}")


def walk(node, found_scripts, found_variables):
    """Collects the shell scripts and the variables of a workflow or a
    pipeline, in file order."""
    if isinstance(node, dict):
        for key, value in node.items():
            if key in SCRIPT_KEYS:
                lines = value if isinstance(value, list) else [value]
                found_scripts.extend(str(line) for line in lines)
            elif key in ("env", "variables") and isinstance(value, dict):
                found_variables.update(
                    {k: str(v) for k, v in value.items()
                     if not isinstance(v, (dict, list))})
            else:
                walk(value, found_scripts, found_variables)
    elif isinstance(node, list):
        for item in node:
            walk(item, found_scripts, found_variables)


def check_shape(path, document):
    if not isinstance(document, dict):
        fail(path, "not a YAML mapping")
    if "jobs" in document:  # GitHub Actions; YAML 1.1 reads `on` as true
        if "on" not in document and True not in document:
            fail(path, "no `on` trigger")
        for name, job in document["jobs"].items():
            if "runs-on" not in job or not job.get("steps"):
                fail(path, f"job {name} has no runs-on or no steps")
            for step in job["steps"]:
                if ("run" in step) == ("uses" in step):
                    fail(path, f"a step of {name} must run or use: {step}")
        return
    jobs = {name: job for name, job in document.items()
            if isinstance(job, dict) and not name.startswith(".")}
    if not jobs:
        fail(path, "no GitLab job")
    for name, job in jobs.items():
        if "script" not in job:
            fail(path, f"job {name} has no script")
        parent = job.get("extends")
        if parent is not None and parent not in document:
            fail(path, f"job {name} extends {parent}, which is not there")


def morvek_commands(script):
    """The argument lists of every morvek-ci command in a shell script (a
    morvek-ci that starts a line or follows an operator)."""
    commands = []
    text = script.replace("\\\n", " ")
    for line in text.splitlines():
        lexer = shlex.shlex(line, posix=True, punctuation_chars=True)
        lexer.whitespace_split = True
        tokens = list(lexer)
        for i, token in enumerate(tokens):
            in_command_place = i == 0 or set(tokens[i - 1]) <= SHELL_OPERATORS
            if os.path.basename(token) != "morvek-ci" or not in_command_place:
                continue
            arguments = []
            for argument in tokens[i + 1:]:
                if set(argument) <= SHELL_OPERATORS:
                    break
                arguments.append(argument)
            commands.append(arguments)
    return commands


def main():
    morvek_ci, examples, scratch = sys.argv[1:4]
    for path in sys.argv[4:]:
        with open(path, encoding="utf-8") as file:
            document = yaml.safe_load(file)
        check_shape(path, document)
        scripts, variables = [], {}
        walk(document, scripts, variables)
        for needed in ("MAP_TYPE", "MEMDEF", "MAP", "BUDGET"):
            if needed not in variables:
                fail(path, f"no variable {needed}")

        work = os.path.join(scratch, os.path.basename(path))
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        placed = {"MEMDEF": os.path.join(examples, "orbo.memdef"),
                  "MAP": os.path.join(examples, "orbo.map")}
        for name, source in placed.items():
            target = os.path.join(work, variables[name])
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(source, target)
        budget = os.path.join(work, variables["BUDGET"])
        os.makedirs(os.path.dirname(budget), exist_ok=True)
        with open(budget, "w", encoding="utf-8") as file:
            file.write("ROM max 90%\nRAM growth 0\n")

        environment = dict(os.environ)
        environment.update(variables)
        environment.update({
            "MAP_TYPE": "Orbo",
            "GITHUB_WORKSPACE": work, "RUNNER_TEMP": work,
            "GITHUB_STEP_SUMMARY": os.path.join(work, "summary.md"),
            "CI_PROJECT_DIR": work, "CI_COMMIT_REF_NAME": "main",
        })
        saved = os.environ.copy()
        os.environ.update(environment)
        commands = [[os.path.expandvars(argument) for argument in command]
                    for script in scripts
                    for command in morvek_commands(script)]
        os.environ.clear()
        os.environ.update(saved)
        if not commands:
            fail(path, "no morvek-ci command")
        for command in commands:
            result = subprocess.run([morvek_ci] + command, cwd=work,
                                    env=environment, capture_output=True,
                                    text=True, check=False)
            if result.returncode != 0:
                fail(path, f"morvek-ci {shlex.join(command)} exits "
                           f"{result.returncode}: {result.stderr.strip()}")
        print(f"{path}: {len(commands)} morvek-ci commands run")


main()
