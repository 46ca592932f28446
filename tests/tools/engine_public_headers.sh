#!/bin/sh
# The engine's public headers (every .h under the folder given, outside an internal/ folder)
# name engine types only: they include the C++ standard library and other engine headers, never
# a third-party header nor an internal/ one, and name no third-party type, not even in a forward
# declaration. Comments and string literals are not read.
# Argument: the engine folder. Prints FILE:LINE: what was found, and the line, for every breach,
# then the rule; exits 1 when there is one.
set -u
root="${1:?usage: engine_public_headers.sh ENGINE_FOLDER}"
[ -d "$root" ] || { echo "engine_public_headers: no folder $root" >&2; exit 2; }
shown=$(basename "$root")
rule="engine public headers name engine types only; move it to internal/ or the .cpp"

# The C++ standard library, with the C headers it carries.
std_headers="algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution filesystem format forward_list fstream functional future initializer_list iomanip
ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource mutex new
numbers numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
shared_mutex source_location span sstream stack stdexcept stop_token streambuf string string_view
syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
utility valarray variant vector version"

headers=$(cd "$root" && find . -name '*.h' -not -path '*/internal/*' | sed 's#^\./##' | sort)
[ -n "$headers" ] || { echo "engine_public_headers: no headers under $root" >&2; exit 2; }

status=0
for header in $headers; do
    awk -v file="$shown/$header" -v std="$(echo $std_headers)" '
    BEGIN {
        n = split(std, list, /[ \n]+/)
        for (i = 1; i <= n; i++) allowed[list[i]] = 1
        # Third-party names: JSON, ImGui, SDL and its mixer, OpenGL and epoxy, Bullet,
        # Recast/Detour, curl, microhttpd, OpenSSL, stb.
        names = "nlohmann|ImGui[A-Za-z0-9_]*|Im[A-Z][A-Za-z0-9_]*|SDL_[A-Za-z0-9_]*|SDLK_[A-Za-z0-9_]*|" \
                "Mix_[A-Za-z0-9_]*|GL[a-z][a-z0-9]*|gl[A-Z][A-Za-z0-9]*|epoxy[A-Za-z0-9_]*|" \
                "bt[A-Z][A-Za-z0-9_]*|dt[A-Z][A-Za-z0-9_]*|rc[A-Z][A-Za-z0-9_]*|" \
                "CURL[A-Za-z0-9_]*|curl_[A-Za-z0-9_]*|MHD_[A-Za-z0-9_]*|" \
                "EVP_[A-Za-z0-9_]*|SSL_[A-Za-z0-9_]*|OPENSSL_[A-Za-z0-9_]*|stbi_[A-Za-z0-9_]*"
        pattern = "(^|[^A-Za-z0-9_])(" names ")([^A-Za-z0-9_]|$)"
        block = 0
        bad = 0
    }
    function report(what,    line) {
        line = $0
        gsub(/^[ \t]+|[ \t]+$/, "", line)
        printf "%s:%d: %s: %s\n", file, FNR, what, line
        bad = 1
    }
    # The line with comments, string and character literals blanked; a block comment may run on.
    function code(line,    out, i, c, d, n) {
        out = ""
        n = length(line)
        for (i = 1; i <= n; i++) {
            c = substr(line, i, 1)
            d = substr(line, i, 2)
            if (block) {
                if (d == "*/") { block = 0; i++ }
                continue
            }
            if (d == "//") break
            if (d == "/*") { block = 1; i++; out = out " "; continue }
            if (c == "\"" || c == "\047") {
                out = out c
                for (i++; i <= n; i++) {
                    if (substr(line, i, 1) == "\\") { i++; continue }
                    if (substr(line, i, 1) == c) break
                }
                out = out c
                continue
            }
            out = out c
        }
        return out
    }
    {
        raw = $0
        wasBlock = block
        text = code(raw)
        if (!wasBlock && match(raw, /^[ \t]*#[ \t]*include[ \t]*[<"][^>"]*[>"]/)) {
            inc = substr(raw, RSTART, RLENGTH)
            sub(/^[ \t]*#[ \t]*include[ \t]*/, "", inc)
            name = substr(inc, 2, length(inc) - 2)
            if (substr(inc, 1, 1) == "<") {
                if (!(name in allowed)) report("includes <" name ">, not a standard header")
            } else if (name !~ /^engine\//) {
                report("includes \"" name "\", not an engine header")
            } else if (name ~ /(^|\/)internal\//) {
                report("includes \"" name "\", an internal header")
            }
            next
        }
        rest = text
        while (match(rest, pattern)) {
            token = substr(rest, RSTART, RLENGTH)
            gsub(/^[^A-Za-z0-9_]|[^A-Za-z0-9_]$/, "", token)
            report("names " token)
            rest = substr(rest, RSTART + RLENGTH - 1)
        }
    }
    END { exit bad }
    ' "$root/$header" || status=1
done

if [ "$status" -eq 0 ]; then
    echo "engine_public_headers: ok ($(echo "$headers" | wc -l) public headers)"
else
    echo "$rule"
fi
exit $status
