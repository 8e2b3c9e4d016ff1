/*
 * Runs announce against a mock mailer: the expectations supply the answers of send, and a matcher
 * checks the returned list.
 */
#include <vexil/test/gmock.hpp>
#include <vexil/test/unit_test.hpp>

#include <cstddef>
#include <string>
#include <vector>

class mailer {
public:
    virtual ~mailer() = default;
    virtual bool send(std::string const& to, std::string const& text) = 0;
};

class mock_mailer : public mailer {
public:
    MOCK_METHOD(bool, send, (std::string const& to, std::string const& text), (override));
};

// The code under test, with a bug: the last subscriber is never told.
std::vector<std::string> announce(mailer& m, std::vector<std::string> const& subscribers,
                                  std::string const& text) {
    std::vector<std::string> told;
    // Comparing i + 1 with size(), rather than i with size() - 1, keeps an empty list from
    // wrapping around: 1 < 0 is false at once.
    for (std::size_t i = 0; i + 1 < subscribers.size(); ++i)
        if (m.send(subscribers[i], text)) told.push_back(subscribers[i]);
    return told;
}

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Return;

VEXIL_TEST_CASE(every_subscriber_is_told) {
    mock_mailer m;
    // Expectations must be set before announce uses the mock; one left unmet is reported when m is
    // destroyed.
    EXPECT_CALL(m, send("ann", HasSubstr("2.0"))).WillOnce(Return(true));
    EXPECT_CALL(m, send("bob", _)).WillOnce(Return(true));
    std::vector<std::string> const told = announce(m, {"ann", "bob"}, "release 2.0 is out");
    VEXIL_CHECK_THAT(told, ElementsAre("ann", "bob"));
}

VEXIL_TEST_MAIN("announcements")
