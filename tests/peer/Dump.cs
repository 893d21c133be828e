// A canonical text form of a Save graph, identical to the one the C++ tests print: the two
// dictionaries in their order, then every object reachable from them, numbered in order of first
// sight, with its serialised members in the order the formatter writes them.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Text;

public class Dump
{
    readonly List<object> objects = new List<object>();
    readonly Dictionary<object, int> ids = new Dictionary<object, int>(new IdentityComparer());
    readonly StringBuilder text = new StringBuilder();

    public static string Of(Save save)
    {
        Dump dump = new Dump();
        dump.Dictionary("blocks", save.blocks);
        dump.Dictionary("creatures", save.creatures);
        for (int i = 0; i < dump.objects.Count; ++i) dump.Object(i);
        return dump.text.ToString();
    }

    void Dictionary(string name, IDictionary dictionary)
    {
        if (dictionary == null)
        {
            text.Append(name).Append(" null\n");
            return;
        }
        text.Append(name).Append(' ').Append(dictionary.Count).Append('\n');
        foreach (DictionaryEntry entry in dictionary)
            text.Append(' ').Append(Value(entry.Key)).Append(" = ").Append(Value(entry.Value)).Append('\n');
    }

    void Object(int id)
    {
        object value = objects[id];
        text.Append('#').Append(id).Append(' ').Append(value.GetType().Name);
        foreach (MemberInfo member in FormatterServices.GetSerializableMembers(value.GetType()))
        {
            FieldInfo field = (FieldInfo)member;
            text.Append(' ').Append(field.Name).Append('=').Append(Value(field.GetValue(value)));
        }
        text.Append('\n');
    }

    string Value(object value)
    {
        if (value == null) return "null";
        if (value is bool) return (bool)value ? "true" : "false";
        if (value is int) return ((int)value).ToString(CultureInfo.InvariantCulture);
        if (value is float) return "f" + BitConverter.ToInt32(BitConverter.GetBytes((float)value), 0).ToString("x8");
        if (value is string) return Quote((string)value);
        if (value is Enum) return Convert.ToInt32(value).ToString(CultureInfo.InvariantCulture);
        if (value is WorldPos)
        {
            WorldPos pos = (WorldPos)value;
            return "(" + pos.x + "," + pos.y + "," + pos.z + ")";
        }
        int id;
        if (!ids.TryGetValue(value, out id))
        {
            id = objects.Count;
            objects.Add(value);
            ids.Add(value, id);
        }
        return "#" + id;
    }

    static string Quote(string value)
    {
        StringBuilder quoted = new StringBuilder("\"");
        foreach (char c in value)
        {
            if (c == '"' || c == '\\') quoted.Append('\\').Append(c);
            else if (c < ' ') quoted.Append("\\x").Append(((int)c).ToString("x2"));
            else quoted.Append(c);
        }
        return quoted.Append('"').ToString();
    }

    class IdentityComparer : IEqualityComparer<object>
    {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object value) { return RuntimeHelpers.GetHashCode(value); }
    }
}
