#include <gtest/gtest.h>

#include "saft/payment_means.h"

namespace vandrel::saft {
namespace {

TEST(PaymentMeansList, AddPaymentMatchesByGroupOrCode) {
    PaymentMeansList list;
    list.AddPayment(12001, 0, 1, 100);   // card
    list.AddPayment(12999, 7, 1, 20);    // payment group 7: its code is the group id
    list.AddPayment(12001, 0, 1, 50);    // cash remainder joins the card entry
    list.AddPayment(12999, 7, 2, 5);     // same group, whatever the code
    list.AddPayment(12999, 0, 1, 3);     // other means: matched by code, not by group 7
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Entries()[0].code, 12001);
    EXPECT_EQ(list.Entries()[0].count, 2);
    EXPECT_DOUBLE_EQ(list.Entries()[0].amount, 150);
    EXPECT_EQ(list.Entries()[1].code, 7);
    EXPECT_EQ(list.Entries()[1].groupId, 7);
    EXPECT_EQ(list.Entries()[1].count, 3);
    EXPECT_DOUBLE_EQ(list.Entries()[1].amount, 25);
    EXPECT_EQ(list.Entries()[2].code, 12999);
    list.Clear();
    EXPECT_TRUE(list.Empty());
}

TEST(PaymentMeansList, AddPaymentByNameMatchesByName) {
    PaymentMeansList list;
    list.AddPaymentByName("Kontant", 0, 1, 10);
    list.AddPaymentByName("kontant", 0, 1, 1);  // exact, case-sensitive
    list.AddPaymentByName("Kontant", 0, 1, 5);
    list.AddPaymentByName("Gavekort", 4, 1, 7);
    list.AddPaymentByName("Annet navn", 4, 1, 1);  // group 4 matches whatever the name
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Entries()[0].name, "Kontant");
    EXPECT_EQ(list.Entries()[0].code, 0);
    EXPECT_DOUBLE_EQ(list.Entries()[0].amount, 15);
    EXPECT_EQ(list.Entries()[2].groupId, 4);
    EXPECT_EQ(list.Entries()[2].code, 0);
    EXPECT_EQ(list.Entries()[2].count, 2);
}

}  // namespace
}  // namespace vandrel::saft
