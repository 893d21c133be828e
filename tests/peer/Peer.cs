// The reference peer: writes the test scenarios with the platform's binary formatter, reads files
// back and prints a canonical dump of the object graph, and times both directions.
//   peer write DIR         every scenario as DIR/<name>.bin and its dump as DIR/<name>.txt
//   peer read FILE...      the dump of each file, or "error: ..." for a file it cannot read
//   peer bench ITERATIONS  microseconds per file to write and read the chunk and creature scenarios
//   peer bench-files ITERATIONS FILE...  the same for files on disk: reading each, and writing
//                          the objects read from it; the best of five rounds of ITERATIONS each
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Peer
{
    public static int Main(string[] args)
    {
        if (args.Length >= 2 && args[0] == "write") return WriteAll(args[1]);
        if (args.Length >= 2 && args[0] == "read") return ReadAll(args);
        if (args.Length >= 2 && args[0] == "bench") return Bench(int.Parse(args[1]));
        if (args.Length >= 3 && args[0] == "bench-files") return BenchFiles(int.Parse(args[1]), args);
        Console.Error.WriteLine("usage: peer write DIR | read FILE... | bench ITERATIONS | bench-files ITERATIONS FILE...");
        return 2;
    }

    static int WriteAll(string dir)
    {
        Directory.CreateDirectory(dir);
        UTF8Encoding utf8 = new UTF8Encoding(false);
        foreach (KeyValuePair<string, Save> scenario in Scenarios.All())
        {
            File.WriteAllBytes(Path.Combine(dir, scenario.Key + ".bin"), Serialize(scenario.Value));
            File.WriteAllText(Path.Combine(dir, scenario.Key + ".txt"), Dump.Of(scenario.Value), utf8);
        }
        return 0;
    }

    static int ReadAll(string[] args)
    {
        Stream stdout = Console.OpenStandardOutput();
        StreamWriter output = new StreamWriter(stdout, new UTF8Encoding(false));
        for (int i = 1; i < args.Length; ++i)
        {
            output.Write("== " + Path.GetFileName(args[i]) + "\n");
            try
            {
                using (FileStream file = File.OpenRead(args[i]))
                {
                    object root = new BinaryFormatter().Deserialize(file);
                    Save save = root as Save;
                    output.Write(save == null ? "error: root is " + root.GetType().FullName + "\n" : Dump.Of(save));
                }
            }
            catch (Exception e)
            {
                output.Write("error: " + e.GetType().Name + "\n");
            }
        }
        output.Flush();
        return 0;
    }

    public static byte[] Serialize(Save save)
    {
        MemoryStream stream = new MemoryStream();
        new BinaryFormatter().Serialize(stream, save);
        return stream.ToArray();
    }

    static int Bench(int iterations)
    {
        foreach (string name in new string[] { "chunk", "creatures" })
        {
            Save save = Scenarios.Build(name);
            Time(name, save, Serialize(save), iterations, 1);
        }
        return 0;
    }

    static int BenchFiles(int iterations, string[] args)
    {
        for (int i = 2; i < args.Length; ++i)
        {
            byte[] bytes = File.ReadAllBytes(args[i]);
            Save save = (Save)new BinaryFormatter().Deserialize(new MemoryStream(bytes));
            Time(Path.GetFileNameWithoutExtension(args[i]), save, bytes, iterations, 5);
        }
        return 0;
    }

    // One line: name, bytes, microseconds per write of `save`, microseconds per read of `bytes`:
    // the mean of the fastest of `rounds` rounds in each direction, so that a busy machine
    // counts for less.
    static void Time(string name, Save save, byte[] bytes, int iterations, int rounds)
    {
        for (int i = 0; i < iterations / 10 + 1; ++i)
        {
            Serialize(save);
            new BinaryFormatter().Deserialize(new MemoryStream(bytes));
        }
        double writeUs = double.MaxValue, readUs = double.MaxValue;
        for (int round = 0; round < rounds; ++round)
        {
            Stopwatch clock = Stopwatch.StartNew();
            for (int i = 0; i < iterations; ++i) Serialize(save);
            writeUs = Math.Min(writeUs, clock.Elapsed.TotalMilliseconds * 1000.0 / iterations);
            clock = Stopwatch.StartNew();
            for (int i = 0; i < iterations; ++i) new BinaryFormatter().Deserialize(new MemoryStream(bytes));
            readUs = Math.Min(readUs, clock.Elapsed.TotalMilliseconds * 1000.0 / iterations);
        }
        Console.WriteLine("{0} {1} {2:F1} {3:F1}", name, bytes.Length, writeUs, readUs);
    }
}
