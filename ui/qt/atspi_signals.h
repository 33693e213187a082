#pragma once

// What Qt 6.4's AT-SPI bridge tells a screen reader wrongly, told again
// rightly on the bridge's own bus connection (so that the screen reader
// takes it as coming from this program):
//  - a name change carries the new name, where the bridge sends the object
//    itself (Orca then speaks nothing of a changed caption);
//  - a numeric keypad key typed while Num Lock is on carries the Num Lock
//    modifier, which the bridge never sets (Orca then takes keypad digits for
//    its flat review commands).
// Without an accessibility bus both do nothing.

class QObject;
class QString;

namespace vantrel {

// Tells a screen reader that the accessible name of object is now name.
void sendNameChange(QObject* object, const QString& name);

// Reports the numeric keypad's keys to a screen reader with their Num Lock
// modifier, in place of Qt's report without it. Once per process.
void reportKeypadKeysWithNumLock();

}  // namespace vantrel
