/*
 * Lists the fields and operations of two test types for the data loader, tying each key string to
 * a member pointer. Error tests rely on the limits set here.
 */
#include "data_fixture.h"

namespace velox::test {

void TestGarage::describe(Describe& d) { d.field("cars", &TestGarage::cars).field("title", &TestGarage::title); }

void TestEverything::describe(Describe& d) {
    d.field("flag", &TestEverything::flag).field("count", &TestEverything::count).field("speed", &TestEverything::speed).range(0, 100);
    d.field("text", &TestEverything::text).field("offset", &TestEverything::offset).field("colour", &TestEverything::colour);
    d.field("turn", &TestEverything::turn).field("curve", &TestEverything::curve).field("target", &TestEverything::target);
    d.field("peer", &TestEverything::peer).field("garage", &TestEverything::garage).field("onClick", &TestEverything::onClick);
    // A range belongs to the field named just before it. With one argument it sets only a minimum,
    // and on a list it checks each entry: [3, -2] is refused at /numbers/1.
    d.field("waypoints", &TestEverything::waypoints).field("numbers", &TestEverything::numbers).range(0);
    d.operation("Choose", &TestEverything::Choose).operation("SetCount", &TestEverything::SetCount);
    d.operation("SetSpeed", &TestEverything::SetSpeed).operation("Toggle", &TestEverything::Toggle);
    d.operation("Point", &TestEverything::Point);
}

} // namespace velox::test
