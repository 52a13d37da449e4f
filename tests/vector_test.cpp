/*
 * Checks how a TVector grows, empties, takes over another's contents and changes one element, and
 * that an index outside it raises an error and leaves the elements as they were.
 */
#include "core/foundation/vector.h"

#include "support.h"

TEST(VectorTest, GrowsAndEmpties)
{
    TVector Vector;
    EXPECT_EQ(Vector.Count(), 0);
    Vector.Clear();
    EXPECT_EQ(Vector.Count(), 0);
    Vector.Add(1);
    Vector.Add(2);
    Vector.Clear();
    Vector.Add(7);
    EXPECT_EQ(Vector.Count(), 1);
    EXPECT_EQ(Vector.GetValue(0), 7);
}

TEST(VectorTest, AssignReplacesTheContents)
{
    TVector Target = VectorOf({9, 9, 9, 9});
    const TVector Source = VectorOf({1, 2, 3});
    Target.Assign(Source);
    EXPECT_EQ(Target, Source);
    // A write to Target must not show in Source: Assign copies the elements and shares no storage.
    Target.SetValue(0, 5);
    EXPECT_EQ(Source.GetValue(0), 1);
    Target.Assign(TVector());
    EXPECT_EQ(Target.Count(), 0);
}

TEST(VectorTest, SetValueChangesOneElement)
{
    TVector Vector = VectorOf({1, 2, 3});
    Vector.SetValue(1, 8);
    EXPECT_EQ(Vector, VectorOf({1, 8, 3}));
}

TEST(VectorTest, IndicesOutsideTheVectorRaiseAndChangeNothing)
{
    TVector Vector = VectorOf({1, 2, 3});
    // With three elements the valid indices are 0 to 2, so 3 and -1 are the nearest ones outside.
    EXPECT_ERROR(Vector.GetValue(3), "List index out of bounds (3)");
    EXPECT_ERROR(Vector.GetValue(-1), "List index out of bounds (-1)");
    EXPECT_ERROR(Vector.SetValue(3, 0), "List index out of bounds (3)");
    EXPECT_ERROR(Vector.SetValue(-1, 0), "List index out of bounds (-1)");
    EXPECT_EQ(Vector, VectorOf({1, 2, 3}));
}
