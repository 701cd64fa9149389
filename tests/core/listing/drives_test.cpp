/*
 * Tests the drive list in two layers. ParseMounts turns mount-table text into Volume records; the
 * tests check which lines are dropped and how the rest are ordered, classed and labelled, and
 * which sources the DeviceProbe is asked about. One test reads the running machine's table through
 * MountedVolumes. TDriveComboBox is then fed a fixed volume list through the Source callback.
 * Those tests check how it follows a linked TDirectoryListBox to the volume holding its directory,
 * and how Choose moves that list and the process's current directory. They also check when
 * OnChange and OnItemsChange fire, and that the link clears when either side is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "listing/TDirectoryListBox.h"
#include "listing/TDriveComboBox.h"
#include "platform/FileSystem.h"
#include "platform/Volumes.h"
#include "support/ListTexts.h"
#include "support/TestDir.h"

using namespace twinfold;
using platform::Volume;
using platform::VolumeKind;

namespace {

// Current directory of the process, used to see what Choose did to it.
std::string Cwd() { return platform::CurrentDirectory().value(); }

// A mount table as a desktop machine shows it, with the kinds of lines the
// drive list must leave out or tell apart.
constexpr const char* kMounts =
    "rootfs / rootfs rw 0 0\n"
    "/dev/sda2 / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw,nosuid 0 0\n"
    "sysfs /sys sysfs rw 0 0\n"
    "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
    "devtmpfs /dev devtmpfs rw 0 0\n"
    "tmpfs /dev/shm tmpfs rw 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "tmpfs /run/user/1000 tmpfs rw 0 0\n"
    "systemd-1 /proc/sys/fs/binfmt_misc autofs rw 0 0\n"
    "/dev/sda3 /home ext4 rw 0 0\n"
    "server:/export /mnt/nfs nfs4 rw 0 0\n"
    "//nas/share /mnt/smb cifs rw 0 0\n"
    "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
    "tmpfs /mnt/ram tmpfs rw 0 0\n"
    "/dev/sdb1 /media/My\\040Stick vfat rw 0 0\n"
    "/dev/sdc1 /run/media/ann/BACKUP ext4 rw 0 0\n"
    "tmpfs /runner tmpfs rw 0 0\n"
    "/dev/sdd1 /data ext4 rw 0 0\n"
    "/dev/sde1 /data xfs rw 0 0\n"
    "overlay /var/lib/box overlay rw 0 0\n";

// Devices as the system would describe them, and which ones were asked.
struct FakeDevices {
    // Label per source; a source missing here gets an empty label.
    std::map<std::string, std::string> labels;
    // Sources reported as removable; every other source is fixed.
    std::vector<std::string> removable;
    // Each source passed to isRemovable, in call order.
    std::vector<std::string> asked;

    // Both lambdas capture this, so the FakeDevices must outlive every use of the probe it
    // returns.
    platform::DeviceProbe Probe() {
        platform::DeviceProbe probe;
        probe.isRemovable = [this](const std::string& source) {
            asked.push_back(source);
            return std::find(removable.begin(), removable.end(), source) != removable.end();
        };
        probe.labelOf = [this](const std::string& source) {
            auto found = labels.find(source);
            // An unknown source yields an empty label, which the expectations show as no label.
            return found == labels.end() ? std::string() : found->second;
        };
        return probe;
    }
};

// One expected Volume; device defaults to empty for entries that carry none, such as tmpfs and
// overlay.
struct Expected {
    std::string mountPoint;
    std::string label;
    std::string fsType;
    VolumeKind kind;
    std::string device = {};
};

// ASSERT on the sizes stops before indexing past the shorter list; each field is then compared,
// with the mount point in the trace.
void ExpectVolumes(const std::vector<Volume>& volumes, const std::vector<Expected>& expected) {
    ASSERT_EQ(volumes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].mountPoint);
        EXPECT_EQ(volumes[i].mountPoint, expected[i].mountPoint);
        EXPECT_EQ(volumes[i].label, expected[i].label);
        EXPECT_EQ(volumes[i].fsType, expected[i].fsType);
        EXPECT_EQ(volumes[i].kind, expected[i].kind);
        EXPECT_EQ(volumes[i].device, expected[i].device);
    }
}

}  // namespace

TEST(DrivesMountTable, OffersRealVolumesInOrderWithKindsAndLabels) {
    FakeDevices devices;
    devices.labels = {{"/dev/sda2", "System"}, {"/dev/sdb1", "My Stick"}, {"/dev/sde1", "Data"}};
    devices.removable = {"/dev/sdb1"};
    // Parsed with the fake probe, so labels and removability come from devices, not from the
    // machine.
    auto volumes = platform::ParseMounts(kMounts, devices.Probe());
    // Pseudo mounts, /dev/shm, /run and /run/user are dropped, while /runner and /run/media stay;
    // rootfs gives way to the real root; of the two /data lines the later xfs one is kept. Entries
    // are sorted in byte order, so /media/My Stick precedes /media/cdrom. The escape 040 becomes a
    // space. Removable vfat is Floppy, iso9660 CDRom, tmpfs Ram, nfs4 and cifs Network. device is
    // the /dev name without its prefix, or the whole source for a network mount.
    ExpectVolumes(volumes, {
                               {"/", "System", "ext4", VolumeKind::Hard, "sda2"},
                               {"/data", "Data", "xfs", VolumeKind::Hard, "sde1"},
                               {"/home", "", "ext4", VolumeKind::Hard, "sda3"},
                               {"/media/My Stick", "My Stick", "vfat", VolumeKind::Floppy, "sdb1"},
                               {"/media/cdrom", "", "iso9660", VolumeKind::CDRom, "sr0"},
                               {"/mnt/nfs", "", "nfs4", VolumeKind::Network, "server:/export"},
                               {"/mnt/ram", "", "tmpfs", VolumeKind::Ram},
                               {"/mnt/smb", "", "cifs", VolumeKind::Network, "//nas/share"},
                               {"/run/media/ann/BACKUP", "", "ext4", VolumeKind::Hard, "sdc1"},
                               {"/runner", "", "tmpfs", VolumeKind::Ram},
                               {"/var/lib/box", "", "overlay", VolumeKind::Hard},
                           });
    // Only device files are asked about, never "tmpfs" or "server:/export".
    for (const auto& source : devices.asked) EXPECT_EQ(source.rfind("/dev/", 0), 0u) << source;
}

TEST(DrivesMountTable, RootIsOfferedFirstEvenWhenTheTableLacksIt) {
    // / is added in front when the table lacks it. Lines with a relative mount point or no mount
    // point are skipped, and so are blank lines. A line with only three fields is kept.
    struct Case {
        const char* label;
        const char* text;
        std::vector<std::string> mountPoints;
    } cases[] = {
        {"empty table", "", {"/"}},
        {"only pseudo file systems", "proc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\n", {"/"}},
        {"no root line", "/dev/sdb1 /backup ext4 rw 0 0\n", {"/", "/backup"}},
        {"broken lines skipped",
         "garbage\n/dev/x relative ext4 rw\n\n/dev/y /ok ext4\n",
         {"/", "/ok"}},
        {"container overlay root", "overlay / overlay rw 0 0\n", {"/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> points;
        for (const auto& volume : platform::ParseMounts(c.text))
            points.push_back(volume.mountPoint);
        EXPECT_EQ(points, c.mountPoints);
    }
    // An overlay mounted at / is kept as the root with its own type, not replaced by an added
    // entry.
    EXPECT_EQ(platform::ParseMounts("overlay / overlay rw 0 0\n").front().fsType, "overlay");
}

TEST(DrivesMountTable, DecodesEscapes) {
    // Only a backslash followed by three octal digits is decoded: 011 gives a tab and 134 a
    // backslash, while \08 (8 is not octal) and \04 (too short) stay as written.
    auto volumes = platform::ParseMounts(
        "/dev/a /mnt/tab\\011here ext4 rw 0 0\n"
        "/dev/b /mnt/back\\134slash ext4 rw 0 0\n"
        "/dev/c /mnt/not\\08octal ext4 rw 0 0\n"
        "/dev/d /mnt/cut\\04 ext4 rw 0 0\n");
    std::vector<std::string> points;
    for (const auto& volume : volumes) points.push_back(volume.mountPoint);
    EXPECT_EQ(points, (std::vector<std::string>{"/", "/mnt/back\\slash", "/mnt/cut\\04",
                                                "/mnt/not\\08octal", "/mnt/tab\there"}));

    // \x followed by two hex digits is decoded; an invalid or short escape stays as written.
    EXPECT_EQ(platform::DecodeLabelName("My\\x20Stick"), "My Stick");
    EXPECT_EQ(platform::DecodeLabelName("A\\x2fB\\x5c"), "A/B\\");
    EXPECT_EQ(platform::DecodeLabelName("odd\\xzz\\x2"), "odd\\xzz\\x2");
}

// Reads the real mount table, so only properties every machine shares are checked.
TEST(DrivesMountTable, ThisMachineOffersRootFirstAndNoPseudoMounts) {
    auto volumes = platform::MountedVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front().mountPoint, "/");
    for (const auto& volume : volumes) {
        SCOPED_TRACE(volume.mountPoint);
        EXPECT_NE(volume.fsType, "proc");
        EXPECT_NE(volume.fsType, "sysfs");
        EXPECT_NE(volume.mountPoint.rfind("/proc/", 0), 0u);
        // Each mount point other than a network one must be queryable and be a directory.
        auto info = platform::QueryEntry(volume.mountPoint);
        if (volume.kind != VolumeKind::Network) {
            ASSERT_TRUE(info.has_value());
            EXPECT_NE(info->attributes & platform::kDirectory, 0u);
        }
    }
}

namespace {

// Volumes mounted inside a temporary tree: "Home" with "Home/ann/usb" inside
// it, "Homework" beside it, and a network volume whose mount point is gone.
class DrivesComboBox : public ::testing::Test {
protected:
    void SetUp() override {
        dir.CreateDirectory("Home/ann/usb/photos");
        dir.CreateDirectory("Home/ann/docs");
        dir.CreateDirectory("Homework");
        // The order here is the order of the combo box items, which lets IndexOf map a mount point
        // to an item index.
        volumes = {
            {"/", "", "ext4", VolumeKind::Hard, "sda2"},
            {dir.Path("Home"), "Home Disk", "ext4", VolumeKind::Hard, "sda3"},
            {dir.Path("Home/ann/usb"), "Stick", "vfat", VolumeKind::Floppy},
            {dir.Path("Homework"), "", "tmpfs", VolumeKind::Ram},
            {dir.Path("gone"), "NAS", "nfs", VolumeKind::Network},
        };
        // The temp root itself lies on no listed volume but /.
        ASSERT_TRUE(platform::SetCurrentDirectory(dir.path()).ok());
    }

    // Each call counts a read and returns the current volumes, so tests can change them and see
    // when the combo box reads them again.
    TDriveComboBox::VolumeSource Source() {
        return [this] {
            ++reads;
            return volumes;
        };
    }

    // Maps a path relative to the temp root to its index in volumes; the empty string means /, and
    // -1 means no volume has that mount point.
    int IndexOf(const std::string& relative) const {
        const std::string path = relative.empty() ? "/" : dir.Path(relative);
        for (int i = 0; i < static_cast<int>(volumes.size()); ++i) {
            if (volumes[static_cast<std::size_t>(i)].mountPoint == path) return i;
        }
        return -1;
    }

    test::CurrentDirectoryGuard guard;
    test::TestDir dir;
    std::vector<Volume> volumes;
    // How many times the Source callback ran.
    int reads = 0;
};

using test::TextsOf;

}  // namespace

TEST_F(DrivesComboBox, EntriesShowMountPointAndLabelInTheTextCase) {
    TDriveComboBox drives(Source());
    // Lower case is the default text case.
    EXPECT_EQ(drives.TextCase(), TTextCase::tcLowerCase);
    // The mount point comes first, then the label in brackets, or else the device in parentheses;
    // with neither, only the path is shown.
    EXPECT_EQ(TextsOf(drives), (std::vector<std::string>{
                                   "/ (sda2)",
                                   dir.Path("Home") + " [home disk]",
                                   dir.Path("Home/ann/usb") + " [stick]",
                                   dir.Path("Homework"),
                                   dir.Path("gone") + " [nas]",
                               }));
    std::vector<VolumeKind> kinds;
    for (const auto& entry : drives.Items()) kinds.push_back(entry.kind);
    EXPECT_EQ(kinds,
              (std::vector<VolumeKind>{VolumeKind::Hard, VolumeKind::Hard, VolumeKind::Floppy,
                                       VolumeKind::Ram, VolumeKind::Network}));

    // The paths keep their case; only the labels change.
    drives.SetTextCase(TTextCase::tcUpperCase);
    EXPECT_EQ(drives.Items()[1].text, dir.Path("Home") + " [HOME DISK]");
    EXPECT_EQ(drives.Items()[2].text, dir.Path("Home/ann/usb") + " [STICK]");
    // mountPoint keeps the original path for Choose and Drive.
    EXPECT_EQ(drives.Items()[1].mountPoint, dir.Path("Home"));
}

TEST_F(DrivesComboBox, StartsAtTheVolumeOfTheCurrentDirectory) {
    // Home/ann/docs lies on Home but not on the volume nested inside it, so Home must be chosen.
    ASSERT_TRUE(platform::SetCurrentDirectory(dir.Path("Home/ann/docs")).ok());
    TDriveComboBox drives(Source());
    EXPECT_EQ(drives.ItemIndex(), IndexOf("Home"));
    EXPECT_EQ(drives.Drive(), dir.Path("Home"));
}

TEST_F(DrivesComboBox, FollowsTheDirectoryListToTheVolumeThatHoldsIt) {
    TDirectoryListBox list;
    TDriveComboBox drives(Source());
    drives.SetDirList(&list);
    int changes = 0;
    const Connection drivesChange = drives.OnChange.Connect([&] { ++changes; });

    // changes counts OnChange, which fires only when the volume shown differs. Moving deeper in
    // Home adds none; the usb volume inside Home adds one. Homework counts as its own volume
    // despite sharing the prefix Home, and the temp root falls back to /.
    struct Case {
        const char* label;
        std::string directory;
        std::string volume;  // relative mount point, "" for "/"
        int changes;         // OnChange so far
    } cases[] = {
        {"into a volume", "Home/ann", "Home", 1},
        {"deeper on the same volume", "Home/ann/docs", "Home", 1},
        {"a volume inside a volume", "Home/ann/usb/photos", "Home/ann/usb", 2},
        {"its mount point itself", "Home/ann/usb", "Home/ann/usb", 2},
        {"a name that only starts like one", "Homework", "Homework", 3},
        {"outside every volume but /", "", "", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty directory stands for the temp root itself.
        ASSERT_TRUE(
            list.SetDirectory(c.directory.empty() ? dir.path() : dir.Path(c.directory)).ok());
        EXPECT_EQ(drives.ItemIndex(), IndexOf(c.volume));
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(DrivesComboBox, ChoosingAVolumeMovesTheDirectoryList) {
    TDirectoryListBox list;
    TDriveComboBox drives(Source());
    drives.SetDirList(&list);
    int changes = 0;
    const Connection drivesChange = drives.OnChange.Connect([&] {
        ++changes;
        // Listeners see the directory list already there.
        EXPECT_EQ(list.Directory(), drives.Drive());
    });

    ASSERT_TRUE(drives.Choose(IndexOf("Home/ann/usb")).ok());
    EXPECT_EQ(list.Directory(), dir.Path("Home/ann/usb"));
    // Choose also makes the chosen mount point the process's current directory.
    EXPECT_EQ(Cwd(), dir.Path("Home/ann/usb"));
    EXPECT_EQ(drives.ItemIndex(), IndexOf("Home/ann/usb"));
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(drives.Choose(IndexOf("")).ok());
    EXPECT_EQ(list.Directory(), "/");
    EXPECT_EQ(changes, 2);
}

TEST_F(DrivesComboBox, ChoosingTheVolumeShownOrNoneChangesNothing) {
    TDirectoryListBox list;
    ASSERT_TRUE(list.SetDirectory(dir.Path("Home/ann/docs")).ok());
    TDriveComboBox drives(Source());
    drives.SetDirList(&list);
    int changes = 0;
    const Connection drivesChange = drives.OnChange.Connect([&] { ++changes; });

    // Choosing the volume already shown, an index below 0 or one past the end succeeds and moves
    // nothing.
    for (int index : {IndexOf("Home"), -1, static_cast<int>(volumes.size())}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(drives.Choose(index).ok());
        EXPECT_EQ(list.Directory(), dir.Path("Home/ann/docs"));
        EXPECT_EQ(drives.ItemIndex(), IndexOf("Home"));
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(DrivesComboBox, AVolumeThatCannotBeEnteredKeepsBothListsAndReportsIt) {
    TDirectoryListBox list;
    ASSERT_TRUE(list.SetDirectory(dir.Path("Home/ann")).ok());
    TDriveComboBox drives(Source());
    drives.SetDirList(&list);
    const auto entriesBefore = list.Items().size();
    int changes = 0;
    const Connection drivesChange = drives.OnChange.Connect([&] { ++changes; });

    // gone has no directory, so entering it fails.
    Status chosen = drives.Choose(IndexOf("gone"));
    ASSERT_FALSE(chosen.ok());
    // The failure message names the mount point that could not be entered.
    EXPECT_NE(chosen.error().message.find(dir.Path("gone")), std::string::npos)
        << chosen.error().message;
    EXPECT_EQ(list.Directory(), dir.Path("Home/ann"));
    EXPECT_EQ(list.Items().size(), entriesBefore);
    EXPECT_EQ(Cwd(), dir.Path("Home/ann"));
    // The selection stays on the volume holding the list's directory.
    EXPECT_EQ(drives.ItemIndex(), IndexOf("Home"));
    EXPECT_EQ(changes, 0);
}

TEST_F(DrivesComboBox, WithoutADirectoryListAChoiceOnlyMovesTheList) {
    TDriveComboBox drives(Source());
    int changes = 0;
    const Connection drivesChange = drives.OnChange.Connect([&] { ++changes; });
    // With no linked list even a missing mount point is accepted: only the selection changes, not
    // the current directory.
    ASSERT_TRUE(drives.Choose(IndexOf("gone")).ok());
    EXPECT_EQ(drives.Drive(), dir.Path("gone"));
    EXPECT_EQ(Cwd(), dir.path());
    EXPECT_EQ(changes, 1);
}

TEST_F(DrivesComboBox, ANewTextCaseReadsTheVolumesAgainAndKeepsTheOneShown) {
    ASSERT_TRUE(platform::SetCurrentDirectory(dir.Path("Homework")).ok());
    TDriveComboBox drives(Source());
    // Constructing reads the volumes once.
    EXPECT_EQ(reads, 1);
    // A new volume after /; it shows only once the combo box reads again.
    volumes.insert(volumes.begin() + 1, {dir.Path("Archive"), "Old", "ext4", VolumeKind::Hard});
    int redraws = 0;
    const Connection drivesItemsChange = drives.OnItemsChange.Connect([&] { ++redraws; });

    // A new text case reads the volumes again, gives 6 entries and keeps Homework shown.
    drives.SetTextCase(TTextCase::tcUpperCase);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(drives.Count(), 6);
    EXPECT_EQ(drives.Items()[1].text, dir.Path("Archive") + " [OLD]");
    EXPECT_EQ(drives.Drive(), dir.Path("Homework"));
    // OnItemsChange fires for the rebuilt items.
    EXPECT_GE(redraws, 1);

    // The volume shown went away: the one holding the directory takes over.
    volumes.erase(volumes.begin() + IndexOf("Homework"));
    // Homework is no longer listed, so the current directory lies on / alone.
    drives.SetTextCase(TTextCase::tcLowerCase);
    EXPECT_EQ(drives.Drive(), "/");
}

TEST_F(DrivesComboBox, LinksClearWhicheverSideGoesFirst) {
    auto drives = std::make_unique<TDriveComboBox>(Source());
    {
        TDirectoryListBox list;
        drives->SetDirList(&list);
        EXPECT_EQ(drives->DirList(), &list);
    }
    // Destroying the list clears the combo box's pointer to it.
    EXPECT_EQ(drives->DirList(), nullptr);
    drives->Follow();  // falls back to the process's directory
    EXPECT_EQ(drives->Drive(), "/");

    TDirectoryListBox list;
    drives->SetDirList(&list);
    // The combo box is destroyed while its list lives on.
    drives.reset();
    // The directory list still notifies; nothing of the drive list is left.
    EXPECT_TRUE(list.SetDirectory(dir.Path("Home")).ok());

    // Relinking leaves the former list without influence.
    TDirectoryListBox first;
    TDirectoryListBox second;
    TDriveComboBox relinked(Source());
    relinked.SetDirList(&first);
    // Linking a second list replaces the first.
    relinked.SetDirList(&second);
    ASSERT_TRUE(first.SetDirectory(dir.Path("Homework")).ok());
    ASSERT_TRUE(second.SetDirectory(dir.Path("Home/ann/usb")).ok());
    ASSERT_TRUE(first.SetDirectory(dir.Path("Home")).ok());
    // Only the second list's move counts; the first list's later move leaves the drive on the usb
    // volume.
    EXPECT_EQ(relinked.Drive(), dir.Path("Home/ann/usb"));
}
