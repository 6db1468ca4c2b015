// Pacing the program clock to the wall clock: how long to sleep, when a wait is over, what time an input is given.
#include "driver/program_clock.h"

namespace driver {

namespace {

std::int64_t RoundUpToStep(std::int64_t time) {
  const std::int64_t step = ProgramClock::StepTime;
  return time <= 0 ? 0 : (time + step - 1) / step * step;
}

}  // namespace

void Pacer::LetOff(std::int64_t wall, std::int64_t programTime) {
  const std::int64_t behind = wall - WallTime(programTime);
  if (behind > MostBehind) {
    offset_ += behind - MostBehind;
  }
}

std::int64_t Pacer::StepHold(std::int64_t wall) {
  LetOff(wall, clock_.Now());
  const std::int64_t ahead = WallTime(clock_.Now()) - wall;
  return ahead > Allowance() ? ahead : 0;
}

bool Pacer::WaitOver(std::int64_t deadline, std::int64_t wall) {
  // Behind means behind the end of the wait: the wall clock runs on while the program sleeps.
  LetOff(wall, deadline);
  if (WallTime(deadline) - wall > Allowance()) {
    return false;
  }
  clock_.WaitEnded(deadline);
  // Whatever was shown before the wait has had its time.
  showing_ = false;
  return true;
}

std::int64_t Pacer::InputRead(std::int64_t wall, std::int64_t deadline) {
  const std::int64_t afterStep = clock_.Now() + ProgramClock::StepTime;
  const std::int64_t time = std::min(std::max(RoundUpToStep(wall - offset_), afterStep), deadline);
  clock_.WaitEnded(time);
  InputTaken(wall);
  return clock_.Now();
}

void Pacer::InputTaken(std::int64_t wall) {
  // A program that polled ahead of the wall clock is brought on time by the input: what the input
  // starts is paced from the moment it was made, without first waiting out the lead.
  if (WallTime(clock_.Now()) > wall) offset_ = wall - clock_.Now();
}

}  // namespace driver
