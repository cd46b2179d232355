// What the command-line tests share: zentavo-calc run to its end, and the
// keys of a JSON object in the order it wrote them.
#pragma once

#include "tests/support/process.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zentavo::test {

inline Finished runCalc(const std::vector<std::string> &args, const std::string &input = {})
{
    return runProgram(ZENTAVO_CALC_PATH, args, input);
}

inline std::vector<std::string> keysOf(const nlohmann::ordered_json &json)
{
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    return keys;
}

}  // namespace zentavo::test
