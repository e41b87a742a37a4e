"""Reads what the Windows loader reads from a PE file: the machine, the versions in the
optional header, the functions it imports and its resources. Enough for our own files,
written here so the tests need nothing beyond Python."""
import struct

PE32, PE32_PLUS = 0x10B, 0x20B
EXPORT, IMPORT, RESOURCE, DELAY_IMPORT = 0, 1, 2, 13  # data directory indexes


class PeFile:
    def __init__(self, data):
        self.data = data
        header = struct.unpack_from("<I", data, 0x3C)[0]
        if data[header:header + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        self.machine, self.section_count = struct.unpack_from("<HH", data, header + 4)
        self.time_stamp = struct.unpack_from("<I", data, header + 8)[0]
        optional_size = struct.unpack_from("<H", data, header + 20)[0]
        self.optional = header + 24
        self.magic = struct.unpack_from("<H", data, self.optional)[0]
        if self.magic not in (PE32, PE32_PLUS):
            raise ValueError(f"unknown optional header magic {self.magic:#x}")
        self.section_table = self.optional + optional_size
        self.directories = self.optional + (96 if self.magic == PE32 else 112)

    def _u16(self, offset):
        return struct.unpack_from("<H", self.data, offset)[0]

    def _u32(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]

    @property
    def os_version(self):
        return self._u16(self.optional + 40), self._u16(self.optional + 42)

    @property
    def subsystem_version(self):
        return self._u16(self.optional + 48), self._u16(self.optional + 50)

    def directory(self, index):
        """(RVA, size) of a data directory; (0, 0) when the file has none."""
        return struct.unpack_from("<II", self.data, self.directories + 8 * index)

    def offset(self, rva):
        for i in range(self.section_count):
            virtual_size, address, raw_size, raw = struct.unpack_from("<IIII", self.data, self.section_table + 40 * i + 8)
            if address <= rva < address + max(virtual_size, raw_size):
                return raw + rva - address
        raise ValueError(f"RVA {rva:#x} lies in no section")

    def _string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def _thunk_names(self, table_rva):
        """The names (or "#ordinal") of an import lookup table."""
        size, ordinal_flag = (4, 1 << 31) if self.magic == PE32 else (8, 1 << 63)
        names, at = [], self.offset(table_rva)
        while True:
            entry = int.from_bytes(self.data[at:at + size], "little")
            if entry == 0:
                return names
            names.append(f"#{entry & 0xFFFF}" if entry & ordinal_flag else self._string((entry & 0x7FFFFFFF) + 2))
            at += size

    def imports(self):
        """Every (DLL name, function) the loader resolves, the delay-loaded ones included."""
        found = []
        rva = self.directory(IMPORT)[0]
        if rva:
            at = self.offset(rva)
            while True:
                lookup, _, _, name, address = struct.unpack_from("<IIIII", self.data, at)
                if name == 0:
                    break
                found += [(self._string(name), f) for f in self._thunk_names(lookup or address)]
                at += 20
        rva = self.directory(DELAY_IMPORT)[0]
        if rva:
            at = self.offset(rva)
            while True:
                _, name, _, _, lookup, _, _, _ = struct.unpack_from("<8I", self.data, at)
                if name == 0:
                    break
                found += [(self._string(name), f) for f in self._thunk_names(lookup)]
                at += 32
        return found

    def resource(self, kind, ident):
        """The bytes of the first language of resource (type, id), both numbers; None when absent."""
        base_rva = self.directory(RESOURCE)[0]
        if not base_rva:
            return None
        base = self.offset(base_rva)

        def entry(directory_offset, wanted):
            named, numbered = struct.unpack_from("<HH", self.data, base + directory_offset + 12)
            at = base + directory_offset + 16
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, at + 8 * i)
                if wanted is None or (not name & 0x80000000 and name == wanted):
                    return target
            return None

        target = 0x80000000
        for wanted in (kind, ident, None):  # type, name, any language
            if target is None or not target & 0x80000000:
                return None
            target = entry(target & 0x7FFFFFFF, wanted)
        if target is None or target & 0x80000000:
            return None
        data_rva, size = struct.unpack_from("<II", self.data, base + target)
        start = self.offset(data_rva)
        return self.data[start:start + size]
