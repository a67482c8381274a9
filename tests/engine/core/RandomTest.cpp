/*
 * Checks that a seed fixes the sequence and that fed values are handed out first.
 */
#include <gtest/gtest.h>

#include "core/Random.h"

TEST(Random, SameSeedGivesSameSequence) {
  engine::Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
}

TEST(Random, FedValuesComeFirstThenTheGeneratorResumes) {
  engine::Random fed(7), plain(7);
  fed.feed({3, 0xffffffffu});
  EXPECT_EQ(fed.next(), 3u);
  EXPECT_EQ(fed.next(), 0xffffffffu);
  // Fed values do not advance the generator, so this is its first number of its own.
  EXPECT_EQ(fed.next(), plain.next());
}

TEST(Random, FractionStaysBelowOne) {
  engine::Random r;
  r.feed({0xffffffffu, 0});
  EXPECT_LT(r.fraction(), 1.0);
  EXPECT_EQ(r.fraction(), 0.0);
}
