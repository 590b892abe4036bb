/*
 * Builds the log in one string; the pair BAND, 20m is written with the length 3 and a blank after
 * it.
 */
#include "LogOfQsos.h"

std::string LogOfQsos(int count, const std::function<QsoFields(int qso)>& fieldsOf) {
    std::string log = "Generated for a test\n<ADIF_VER:5>3.1.4 <EOH>\n";
    for (int qso = 1; qso <= count; ++qso) {
        for (const auto& [name, value] : fieldsOf(qso))
            log += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
        log += "<EOR>\n";
    }
    return log;
}
