// Builds each record of save_cases.txt with the .NET collections and writes it with the
// BinaryFormatter, then reads back the file our writer made for the same case and checks that
// writing it again gives the same bytes (same values, same bookkeeping).
//   mono Assembly-CSharp.exe CASES OURS_DIR OUT_DIR
// Prints "CASE name ok" or "CASE name FAIL reason" per case. Built twice: as is, and with
// -define:STRUCT_GROUP for ColourantGroup as a value type.
//   mono Assembly-CSharp.exe --time FILE ITERATIONS
// times the serializer on the record of FILE (bench/save_codec_bench): prints
// "TIME encode_ns E decode_ns D same_bytes 0|1", each the median over batches of ITERATIONS
// operations after a warm-up, and whether writing the record gives FILE's bytes again.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Runtime.Serialization.Formatters.Binary;

#if STRUCT_GROUP
[Serializable] public struct ColourantGroup { public int OuterId; public int EnterId; }
#else
[Serializable] public class ColourantGroup { public int OuterId; public int EnterId; }
#endif

[Serializable] public class GameSaveData {
  public int Money;
  public Dictionary<int, int> PayAmountForMachine = new Dictionary<int, int>();
  public List<int> ActiveMachineIds = new List<int>();
  public List<int> ActiveUpgradeIds = new List<int>();
  public List<int> BrokenMachineIds = new List<int>();
  public List<ColourantGroup> Colourants = new List<ColourantGroup>();
  public long OnlineMahcineTimeStamp;
  public int DonationCredit;
  public bool VIPAppear;
}

public static class SaveConformance {
  static List<int> Ints(ref List<int> l) { if (l == null) l = new List<int>(); return l; }
  static Dictionary<int, int> Pays(GameSaveData d) {
    if (d.PayAmountForMachine == null) d.PayAmountForMachine = new Dictionary<int, int>();
    return d.PayAmountForMachine;
  }
  static List<ColourantGroup> Pipes(GameSaveData d) {
    if (d.Colourants == null) d.Colourants = new List<ColourantGroup>();
    return d.Colourants;
  }
  static ColourantGroup Group(int o, int e) { var g = new ColourantGroup(); g.OuterId = o; g.EnterId = e; return g; }

  static void Apply(GameSaveData d, string op) {
    int colon = op.IndexOf(':'), eq = op.IndexOf('=');
    string head = op.Substring(0, colon >= 0 ? colon : eq >= 0 ? eq : op.Length);
    string arg = colon >= 0 ? op.Substring(colon + 1) : eq >= 0 ? op.Substring(eq + 1) : "";
    switch (head) {
      case "money": d.Money = int.Parse(arg); break;
      case "stamp": d.OnlineMahcineTimeStamp = long.Parse(arg); break;
      case "credit": d.DonationCredit = int.Parse(arg); break;
      case "vip": d.VIPAppear = arg == "1"; break;
      case "pay": { var kv = arg.Split('='); Pays(d)[int.Parse(kv[0])] = int.Parse(kv[1]); break; }
      case "payrm": Pays(d).Remove(int.Parse(arg)); break;
      case "pays": for (int i = 1; i <= int.Parse(arg); i++) Pays(d)[i] = 0; break;
      case "machine": Ints(ref d.ActiveMachineIds).Add(int.Parse(arg)); break;
      case "upgrade": Ints(ref d.ActiveUpgradeIds).Add(int.Parse(arg)); break;
      case "broken": Ints(ref d.BrokenMachineIds).Add(int.Parse(arg)); break;
      case "machines": for (int i = 1; i <= int.Parse(arg); i++) Ints(ref d.ActiveMachineIds).Add(i); break;
      case "upgrades": for (int i = 1; i <= int.Parse(arg); i++) Ints(ref d.ActiveUpgradeIds).Add(i); break;
      case "brokens": for (int i = 1; i <= int.Parse(arg); i++) Ints(ref d.BrokenMachineIds).Add(i); break;
      case "pipe": { var oe = arg.Split(','); Pipes(d).Add(Group(int.Parse(oe[0]), int.Parse(oe[1]))); break; }
      case "pipes": for (int i = 1; i <= int.Parse(arg); i++) Pipes(d).Add(Group(i, 100 + i)); break;
      case "unpipe": {
        int e = int.Parse(arg);
        int at = Pipes(d).FindIndex(g => g.EnterId == e);
        if (at >= 0) d.Colourants.RemoveAt(at);
        break;
      }
      case "null":
        switch (arg) {
          case "PayAmountForMachine": d.PayAmountForMachine = null; break;
          case "ActiveMachineIds": d.ActiveMachineIds = null; break;
          case "ActiveUpgradeIds": d.ActiveUpgradeIds = null; break;
          case "BrokenMachineIds": d.BrokenMachineIds = null; break;
          case "Colourants": d.Colourants = null; break;
          default: throw new ArgumentException("unknown field " + arg);
        }
        break;
      default: throw new ArgumentException("unknown change " + op);
    }
  }

  static byte[] Write(object o) {
    using (var s = new MemoryStream()) { new BinaryFormatter().Serialize(s, o); return s.ToArray(); }
  }

  static string Check(byte[] expected, string oursPath) {
    if (!File.Exists(oursPath)) return "our file is missing";
    object back;
    using (var s = File.OpenRead(oursPath)) back = new BinaryFormatter().Deserialize(s);
    if (!(back is GameSaveData)) return "our file does not hold a GameSaveData";
    byte[] again = Write(back);
    if (!again.SequenceEqual(expected)) return "our file reads back to a different record";
    return null;
  }

  static object Read(byte[] bytes) {
    using (var s = new MemoryStream(bytes)) return new BinaryFormatter().Deserialize(s);
  }

  // Nanoseconds per call of `op`: the median of `batches` batches of `iterations` calls each.
  static double NsPerOp(Action op, int iterations, int batches) {
    for (int i = 0; i < iterations; i++) op();  // warm-up: the JIT compiles the serializer's paths
    var perOp = new List<double>();
    for (int b = 0; b < batches; b++) {
      var watch = Stopwatch.StartNew();
      for (int i = 0; i < iterations; i++) op();
      perOp.Add(watch.Elapsed.TotalMilliseconds * 1e6 / iterations);
    }
    perOp.Sort();
    return perOp[perOp.Count / 2];
  }

  static int Time(string path, int iterations) {
    byte[] bytes = File.ReadAllBytes(path);
    object record = Read(bytes);
    bool same = Write(record).SequenceEqual(bytes);
    double encode = NsPerOp(() => Write(record), iterations, 7);
    double decode = NsPerOp(() => Read(bytes), iterations, 7);
    Console.WriteLine(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                                    "TIME encode_ns {0:F0} decode_ns {1:F0} same_bytes {2}", encode, decode, same ? 1 : 0));
    return same ? 0 : 1;
  }

  public static int Main(string[] args) {
    if (args.Length == 3 && args[0] == "--time") return Time(args[1], int.Parse(args[2]));
    int failures = 0;
    foreach (var raw in File.ReadAllLines(args[0])) {
      var line = raw.Trim();
      if (line.Length == 0 || line.StartsWith("#")) continue;
      var words = line.Split((char[])null, StringSplitOptions.RemoveEmptyEntries);
      string name = words[0];
      try {
        var d = new GameSaveData();
        foreach (var op in words.Skip(1)) Apply(d, op);
        byte[] bytes = Write(d);
        File.WriteAllBytes(Path.Combine(args[2], name + ".bin"), bytes);
        string problem = Check(bytes, Path.Combine(args[1], name + ".bin"));
        Console.WriteLine("CASE " + name + (problem == null ? " ok" : " FAIL " + problem));
        if (problem != null) failures++;
      } catch (Exception e) {
        Console.WriteLine("CASE " + name + " FAIL " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
        failures++;
      }
    }
    return failures == 0 ? 0 : 1;
  }
}
