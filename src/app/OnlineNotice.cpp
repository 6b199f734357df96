/*
 * Turns the state of a match link into a notice: a text key and the strings for its blanks. The
 * phase is looked at first, and a closed link goes on to the reason it ended. Nothing is
 * remembered between calls, so a notice describes the link as it was when NoticeOf ran, while
 * Words fills in the text when it is asked for.
 */
#include "app/OnlineNotice.h"

#include "net/MatchFlow.h"
#include "net/MatchLink.h"

namespace varnel {

std::string OnlineNotice::Words() const {
  return TextWith(key, fill);
}

OnlineNotice NoticeOf(const net::MatchLink& link, const std::string& target) {
  using Phase = net::MatchLink::Phase;
  using Ending = net::MatchLink::Ending;
  // A host waits on after refusing a guest whose game does not fit, and
  // says so: the one refused may be a friend with another build.
  auto waiting = [&link]() -> OnlineNotice {
    const std::string port = std::to_string(link.Port());
    // Refusals share the Ending type with closed links; one other than version or rules gives the
    // plain waiting text.
    switch (link.LastRefusal()) {
      case Ending::kVersion:
        // The fills follow the order of the text's blanks: port, the guest's version, this build's
        // version.
        return {TextKey::OnlineWaitingRefusedVersion,
                {port, std::to_string(link.RefusedVersion()), std::to_string(net::kProtocolVersion)}};
      case Ending::kRules:
        return {TextKey::OnlineWaitingRefusedRules, {port}};
      default:
        return {TextKey::OnlineWaiting, {port}};
    }
  };
  switch (link.GetPhase()) {
    case Phase::kWaiting:
      return waiting();
    case Phase::kConnecting:
    case Phase::kHandshake:
      // A host in a handshake still reads as waiting, since that guest may yet be refused.
      if (link.GetRole() == net::MatchLink::Role::kHost) return waiting();
      return {TextKey::OnlineConnecting, {target}};
    case Phase::kConnected:
      return {TextKey::OnlineConnected,
              {link.OtherName().empty() ? Text(TextKey::OnlineOtherSide) : link.OtherName(),
               std::to_string(link.RoundTripMs()),
               std::to_string(net::MatchFlow::SuggestedDelay(link.RoundTripMs()))}};
    // Leaves the switch, so that the ending below chooses the words.
    case Phase::kClosed:
      break;
  }
  switch (link.GetEnding()) {
    case Ending::kVersion:
      return {TextKey::OnlineVersionMismatch,
              {std::to_string(link.OtherVersion()), std::to_string(net::kProtocolVersion)}};
    case Ending::kRules:
      return {TextKey::OnlineRulesMismatch, {}};
    case Ending::kBusy:
      return {TextKey::OnlineBusy, {}};
    case Ending::kBadChoice:
      return {TextKey::OnlineBadChoice, {link.BadChoice()}};
    case Ending::kChoiceRefused:
      return {TextKey::OnlineChoiceRefused, {}};
    case Ending::kUnreachable:
      return {TextKey::OnlineNoAnswer, {}};
    case Ending::kVanished:
      return {TextKey::OnlineVanished, {}};
    case Ending::kLeft:
      // The other side's own reason refines the text: kLost reads the same as a link that
      // vanished, and kQuit falls to the general "ended" text.
      switch (link.OtherLeave()) {
        case net::LeaveReason::kBackToPage:
          return {TextKey::OnlineOtherBackToPage, {}};
        case net::LeaveReason::kDesync:
          return {TextKey::OnlineOtherFoundDesync, {}};
        case net::LeaveReason::kLost:
          return {TextKey::OnlineVanished, {}};
        case net::LeaveReason::kQuit:
          break;
      }
      return {TextKey::OnlineOtherEnded, {}};
    case Ending::kLocal:
      return {TextKey::OnlineEndedHere, {}};
    case Ending::kNone:
      break;
  }
  return {TextKey::OnlineMatchOver, {}};
}

}  // namespace varnel
