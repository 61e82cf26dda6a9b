// Not Android: members that tell the bridge's choice of overload, its type checks and its
// handling of Java exceptions apart. Each overload answers its own number.
package sneakypuff.standin;

public class Overloads {
    public static int pick(int value) { return 1; }
    public static int pick(long value) { return 2; }
    public static int pick(int[] values) { return 3; }
    public static int pick(long[] values) { return 4; }
    public static int pick(Object value) { return 5; }
    public static int pick(CharSequence value) { return 6; }
    public static int pick(String value) { return 7; }
    public static int pick(Number value) { return 8; }
    public static int pick(Integer value) { return 9; }

    public static long twice(long value) { return 2 * value; }
    public static boolean yes() { return true; }
    public static int counter;
    public static long big = 1L << 40;

    public static Object make() { return new Overloads(); }
    public static Object nothing() { return null; }
    public static Integer boxed() { return 7; }

    public int self(Overloads other) { return other == this ? 1 : 0; }

    public static void fail(String message) { throw new IllegalStateException(message); }
}
