// Calculator key sequences and the display after each key, walked by the engine's test key by key
// and by the scenario test clicking them on the keypad.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

struct KeySequence {
  std::string name;
  // The keys as the keypad shows them; a space is a press on a gap of the keypad, G a visit to
  // the game menu and back.
  std::string keys;
  // The display after each of the last keys, joined with "|"; keys before them only build entries.
  std::string displays;
};

// The displays of a sequence, one for each of its last keys.
inline std::vector<std::string> LastDisplays(const KeySequence& sequence) {
  std::vector<std::string> displays;
  std::size_t from = 0;
  for (std::size_t bar = sequence.displays.find('|'); bar != std::string::npos;
       from = bar + 1, bar = sequence.displays.find('|', from)) {
    displays.push_back(sequence.displays.substr(from, bar - from));
  }
  displays.push_back(sequence.displays.substr(from));
  return displays;
}

inline std::vector<KeySequence> KeySequences() {
  const auto repeat = [](char c, std::size_t count) { return std::string(count, c); };
  const std::string L = "340282" + repeat('0', 33);  // reads back from " 3.40282E+38" as the same single
  const std::string nines = repeat('9', 40);
  return {
      // Evaluation strictly from left to right.
      {"left to right", "12+34*2=", "1|12| 12|3|34| 46|2| 92"},
      {"repeated equals", "2*3===", "2| 2|3| 6| 18| 54"},
      {"leading minus", "-5==", "0|-5|-5|-10"},
      {"nothing pending", "5=", "5|5"},
      {"result carried as text", "1/3=*3=", "1| 1|3| .333333| .333333|3| .999999"},
      {"division by zero", "5/0==", "5| 5|0|ERR|ERR"},
      {"zero by zero", "0/0=", "0| 0|0|ERR"},
      {"minus point equals", "-.=", "0|-.|ERR"},
      {"minus point operator", "-.+", "0|-.|ERR"},
      {"minus point five", "-.5=", "0|-.|-.5|-.5"},
      {"leading zero of second operand", "3+05=", "3| 3|0|5| 8"},
      {"leading zero", "05", "0|5"},
      {"second point ignored", ".5.2", ".|.5|.5|.52"},
      {"C cancels the operator", "5+C4=", "5| 5|0|4| 4"},
      {"C drops the right operand", "5+3C4=", "5| 5|3|0|4| 9"},
      {"C after equals clears all", "5+3=C4=", "5| 5|3| 8|0|4|4"},
      // "=" straight after an operator takes the number shown as its right operand; a further
      // "=" repeats it. An operator typed after another still replaces it, minus included.
      {"equals after plus", "5+=", " 5| 10"},
      {"equals after plus on two digits", "12+=", "1|12| 12| 24"},
      {"equals after times", "5*=", " 5| 25"},
      {"equals after minus", "5-=", " 5| 0"},
      {"equals after divide", "5/=", " 5| 1"},
      {"equals after plus repeated", "5+==", " 5| 10| 15"},
      {"equals after an operator on a result", "2*3=+=", " 6| 6| 12"},
      {"equals after an evaluated step", "5+3*=", " 8| 64"},
      {"minus after an operator replaces it", "5*-3=", " 5| 5|3| 2"},
      {"lone operator then equals", "+=", "0|0"},
      {"gap breaks repetition", "3+4= =", "3| 3|4| 7| 7| 0"},
      {"visit to the game menu", "7+G2=", "7| 7| 7|2| 9"},
      {"seven digits", "1234567+", "1|12|123|1234|12345|123456|1234567| 1.23457E+06"},
      {"nine digits read as a single", "123456789+", "123456789| 1.23457E+08"},
      {"forty nines", nines + "+", nines + "|ERR"},
      {"a point then digits", "12.5+.25=", "12.|12.5| 12.5|.|.2|.25| 12.75"},
      {"operator replaces operator", "8+-*/2=", " 8| 8| 8| 8|2| 4"},
      {"lone operator then digit", "*5=", "0|5| 0"},
      {"AC", "7+2A=", "7| 7|2|0|0"},
      {"AC then a digit", "12A3", "1|12|0|3"},
      // An error clears the texts; the failing key becomes the previous key.
      {"error then C acts as AC after equals", "5/0=C3=", "ERR|0|3|3"},
      {"error mid chain", "2*" + nines + "=4=", nines + "|ERR|4|4"},
      // The value read on every "=" is only compared: beyond the single range it does no harm,
      // beyond the double range it cannot be read.
      {"huge entry with nothing pending", nines + "=", nines + "|" + nines},
      {"entry beyond double", repeat('9', 400) + "=", repeat('9', 400) + "|ERR"},
      {"negative huge entry", "-" + nines + "=", "-" + nines + "|ERR"},
      // Results too large fail; results too small silently go to 0.
      {"result overflow", "2" + repeat('0', 38) + "*2=", " 2E+38|2|ERR"},
      {"result underflow", "1/1" + repeat('0', 38) + "==", " 1E-38| 0"},
      {"subnormal results lose digits", "." + repeat('0', 37) + "1/10===", " 1E-39| 9.99995E-41| 9.99967E-42"},
      {"read underflow", "1+." + repeat('0', 60) + "1=", " 1"},
      // Reading rounds once to the nearest single, ties to even.
      {"tie to even below", "16777200-16777217=", "16777217|-16"},
      {"tie to even above", "16777200-16777219=", "16777219|-20"},
      {"just above a tie", "16777200-16777217.0001=", "16777217.0001|-18"},
      {"exact tie near 1", "1-1.000000059604644775390625=", " 0"},
      // Through a double this would first round onto the tie above and then down to 1.
      {"rounded once near 1", "1-1.0000000596046447753906251=", "-1.19209E-07"},
      // The single range ends where the nearest single would be 2^128: values between the
      // largest single and the halfway point to 2^128 round down to the largest single.
      {"largest single read", "340282346638528859811704183484516925440+", " 3.40282E+38"},
      {"just below the halfway point read", "340282356779733661637539395458142568447+", " 3.40282E+38"},
      {"halfway point read", "340282356779733661637539395458142568448+", "ERR"},
      {"result just below the halfway point", L + "+354942129378278004750943306907648=", " 3.40282E+38"},
      {"result on the halfway point", L + "+354942168063904232419076897505280=", "ERR"},
      {"result above the largest single", L + "+349871565662991314813090084683776=", " 3.40282E+38"},
      // Repeated "=" keeps the accumulator as a single, not as its six-digit text.
      {"accumulates in single precision", "0+.1" + repeat('=', 10000), " 999.903"},
      // After C has dropped the right operand, a new operator replaces the waiting one and keeps
      // the left operand (shifted into the left operand, the waiting one would be read as 0).
      {"operator after C", "5+3C*2=", "5| 5|3|0|0|2| 10"},
      {"minus after C", "5*3C-2=", "5| 5|3|0|0|2| 3"},
      {"point after C then operator", "5+3C/.5=", "0|0|.|.5| 10"},
  };
}

}  // namespace test_support
