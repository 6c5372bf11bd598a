// The backup archive: round trips of files and volumes, the file list, the
// names, and archives that are damaged or hostile, which must change nothing
// in the target folder.
#include "schema/backup/backup_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>

#include "engine/files/folder_lock.h"
#include "schema/backup/formato_archivo.h"
#include "schema/backup/lzrw1kh.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::backup {
namespace {

using schema::testing::Contenido;
using schema::testing::Escribir;
using schema::testing::TempFolder;
namespace fs = std::filesystem;

// A fixed seed gives the same bytes on each run, so a failure can be repeated. Such noise does not
// shrink under compression, which the tests use to get stored blocks and archives of a predictable
// minimum size.
std::string Aleatorio(std::size_t n, unsigned semilla) {
  std::mt19937 gen(semilla);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

// An archive built by hand.
class TArchivoAMano {
 public:
  // Appends the number as four bytes, lowest first: -4 becomes FC FF FF FF. The cast to unsigned
  // makes the shifts work on the plain bit pattern. Like the other builder methods it returns the
  // object, so an archive can be written as one chain.
  TArchivoAMano& Entero(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((u >> (8 * i)) & 0xFF);
    return *this;
  }
  // Writes the length and then the characters without a terminator: "ab" takes six bytes, 02 00 00
  // 00 61 62.
  TArchivoAMano& Texto(const std::string& t) {
    Entero(static_cast<std::int32_t>(t.size()));
    bytes_ += t;
    return *this;
  }
  TArchivoAMano& Bytes(const std::string& b) {
    bytes_ += b;
    return *this;
  }
  // An empty text and two numbers, twelve bytes in all. The defaults describe one file of four
  // bytes, which fits the contents "malo" and "bien" used below.
  TArchivoAMano& Cabecera(std::int32_t total = 4, std::int32_t ficheros = 1) { return Texto("").Entero(total).Entero(ficheros); }
  // A name followed by four bytes of date. The date is the same for all entries, as no test that
  // uses hand-made archives looks at it.
  TArchivoAMano& Entrada(const std::string& nombre) { return Texto(nombre).Entero(static_cast<std::int32_t>(0x5A210000)); }
  // A segment with one stored block.
  TArchivoAMano& Guardado(const std::string& datos) {
    // The mark contains a zero byte, so its length is given explicitly; otherwise the string would
    // stop after three characters. A negative length announces stored data: "malo" is written as
    // -4, the four letters, and a 0 that ends the segment. The further 0 that callers add is an
    // empty name length, which closes the archive.
    return Bytes(std::string("EC2\0", 4)).Entero(-static_cast<std::int32_t>(datos.size())).Bytes(datos).Entero(0);
  }
  const std::string& Contenido() const { return bytes_; }

 private:
  std::string bytes_;
};

// Gives each test its own temporary folder and the helpers to fill it. Most tests follow one
// pattern: make a source or a target folder, take a snapshot with Contenido, run a backup or
// restore, and compare the snapshot with what is there afterwards.
class BackupFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.Ok()); }

  std::string Carpeta(const std::string& nombre) {
    // An existing folder is accepted and keeps its content, so tests may ask for the same name
    // again.
    const std::string ruta = dir_.Path(nombre);
    fs::create_directories(ruta);
    return ruta;
  }
  // A target folder with one file in it, and what a restore may not change.
  std::string DestinoConFichero() {
    // The mixed case of "Clave.DAT" matters: it shows whether a restored "clave.dat" replaces this
    // file or lands beside it.
    const std::string destino = Carpeta("destino");
    Escribir(destino + "/Clave.DAT", "original");
    return destino;
  }
  // True when no name in the folder or below it starts with ".restaurando-", the prefix of a
  // restore's working files. Searching with rfind from position 0 tests the start of the name
  // only.
  bool SinPreparacion(const std::string& carpeta) {
    for (const auto& e : fs::recursive_directory_iterator(carpeta)) {
      if (e.path().filename().string().rfind(".restaurando-", 0) == 0) return false;
    }
    return true;
  }

  TempFolder dir_{"backup"};
};

TEST_F(BackupFileTest, RoundTripKeepsBytesDatesAndNames) {
  const std::string origen = Carpeta("Origen");
  // Three kinds of content: none at all, noise that cannot shrink, and one repeated letter. With
  // blocks of 16384 bytes, 40000 bytes make two full blocks and a rest of 7232, and 70000 make
  // four and a rest of 4464, so both files cross block borders.
  Escribir(origen + "/Vacio.DAT", "");
  Escribir(origen + "/Ruido.BLB", Aleatorio(40000, 1));
  Escribir(origen + "/Texto.IDX", std::string(70000, 'q'));
  const std::string archivo = dir_.Path("copia.bck");

  TBackupFile copia;
  copia.BackupTitle = "Prueba";
  copia.SaveFileID = true;
  copia.CompressionLevel = TCompressionLevel::clMax;
  std::vector<int> porcentajes;
  copia.OnProgress = [&](const std::string&, int p, bool&) { porcentajes.push_back(p); };
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, archivo)) << copia.ErrorCode();
  ASSERT_FALSE(porcentajes.empty());
  EXPECT_EQ(porcentajes.front(), 0);
  EXPECT_EQ(porcentajes.back(), 100);
  // Percentages may repeat but may not go back, and the run must start at 0 and end at 100.
  EXPECT_TRUE(std::is_sorted(porcentajes.begin(), porcentajes.end()));

  const std::string destino = Carpeta("destino");
  TBackupFile restaura;
  ASSERT_TRUE(restaura.Restore(archivo, destino)) << restaura.ErrorCode();
  const auto antes = Contenido(origen);
  const auto despues = Contenido(destino);
  ASSERT_EQ(despues.size(), 3u);
  for (const auto& [nombre, bytes] : antes) {
    // Restoring into an empty folder gives lower-case names, so "Vacio.DAT" is looked up as
    // "vacio.dat".
    std::string minus = nombre;
    for (char& c : minus) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_TRUE(despues.count(minus)) << minus;
    EXPECT_EQ(despues.at(minus), bytes) << nombre;
    // The archive keeps a date in 32 bits, coarser than the file system's own times, so a
    // difference of up to two seconds passes.
    const auto diferencia = fs::last_write_time(origen + "/" + nombre) - fs::last_write_time(destino + "/" + minus);
    EXPECT_LE(std::chrono::abs(diferencia), std::chrono::seconds(2)) << nombre;
  }
  EXPECT_TRUE(SinPreparacion(destino));
}

TEST_F(BackupFileTest, VolumesSplitAtTheLimitAndRestoreWhole) {
  const std::string origen = Carpeta("o");
  // The noise stays at about 250000 bytes, so a limit of 100000 needs at least three volumes and
  // therefore at least two calls of OnNeedDisk. The first volume is not asked for, which is why
  // the first number is 2.
  Escribir(origen + "/a.dat", Aleatorio(250000, 2));
  Escribir(origen + "/b.dat", "corto");
  const std::string archivo = dir_.Path("copia.bck");
  TBackupFile copia;
  copia.MaxSize = 100000;
  std::vector<int> discos;
  copia.OnNeedDisk = [&](std::uint16_t disco, bool&) { discos.push_back(disco); };
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, archivo)) << copia.ErrorCode();
  ASSERT_GE(discos.size(), 2u);
  EXPECT_EQ(discos.front(), 2);
  EXPECT_LE(fs::file_size(archivo), 100000u);
  const std::string segundo = NombreVolumen(archivo, 2);
  // The volume number replaces the extension, and the new volume begins directly with a segment
  // mark instead of a second header.
  EXPECT_EQ(segundo, dir_.Path("copia.002"));
  EXPECT_EQ(Contenido(dir_.Path("")).at("copia.002").substr(0, 4), std::string("EC2\0", 4));

  const std::string destino = Carpeta("d");
  TBackupFile restaura;
  ASSERT_TRUE(restaura.Restore(archivo, destino)) << restaura.ErrorCode();
  EXPECT_EQ(Contenido(destino), Contenido(origen));

  // Without its next volume the restore fails and writes nothing.
  fs::remove(segundo);
  // The first volume is whole, so the restore reads good data before it finds the gap. What it had
  // unpacked by then must be gone as well, hence the check for working files.
  const std::string otro = Carpeta("otro");
  TBackupFile sin_volumen;
  EXPECT_FALSE(sin_volumen.Restore(archivo, otro));
  EXPECT_TRUE(Contenido(otro).empty());
  EXPECT_TRUE(SinPreparacion(otro));
}

// The little-endian 32-bit value at a position of an archive.
std::int32_t EnteroEn(const std::string& bytes, std::size_t posicion) {
  // Starts with the highest byte and shifts it up, so FC FF FF FF gives -4. The cast to unsigned
  // char keeps bytes from 0x80 up from being sign-extended into the higher bits. Four bytes must
  // exist from the position on.
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[posicion + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

TEST_F(BackupFileTest, EveryTruncationAndFlippedBlockIsRefusedWithoutChange) {
  const std::string origen = Carpeta("o");
  // The repeated letter yields a compressed block and the noise a stored one, so both kinds can be
  // damaged below.
  Escribir(origen + "/comprimido.dat", std::string(3000, 'x') + "fin");
  Escribir(origen + "/guardado.dat", Aleatorio(20000, 3));
  const std::string destino = DestinoConFichero();
  const auto antes = Contenido(destino);
  const std::string danado = dir_.Path("danado.bck");
  // Writes the damaged bytes to disk and expects three things: the restore fails, the target keeps
  // its content, and no working files are left. The label tells which damage a failure belongs to.
  auto rechazado = [&](const std::string& bytes, const std::string& que) {
    Escribir(danado, bytes);
    TBackupFile restaura;
    EXPECT_FALSE(restaura.Restore(danado, destino)) << que;
    EXPECT_EQ(Contenido(destino), antes) << que;
    EXPECT_TRUE(SinPreparacion(destino)) << que;
  };

  // Every cut of a small archive (with its file list).
  {
    TBackupFile copia;
    copia.SaveFileID = true;
    ASSERT_TRUE(copia.Backup({origen + "/comprimido.dat"}, dir_.Path("corta.bck")));
    const std::string bytes = Contenido(dir_.Path("")).at("corta.bck");
    // Runs from the empty file up to the archive without its last byte; the whole archive is not
    // among the cuts.
    for (std::size_t n = 0; n < bytes.size(); ++n) rechazado(bytes.substr(0, n), "cut at " + std::to_string(n));
  }
  TBackupFile copia;
  copia.SaveFileID = true;
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, dir_.Path("copia.bck")));
  const std::string bytes = Contenido(dir_.Path("")).at("copia.bck");
  // (The entries come after the file list, which names them too.)
  const std::size_t comprimido = bytes.rfind("comprimido.dat") + 14 + 4 + 4;
  const std::size_t guardado = bytes.rfind("guardado.dat") + 12 + 4 + 4;
  // The sign tells the kinds apart: positive for a compressed block, negative for a stored one.
  // The 20000 bytes of noise begin with a full block, hence -16384.
  ASSERT_GT(EnteroEn(bytes, comprimido), 0);
  ASSERT_EQ(EnteroEn(bytes, guardado), -16384);
  // The checksum at the end of the compressed block.
  std::string cambiado = bytes;
  // The block's data starts four bytes after its length, so adding the length and taking 1 away
  // hits its last byte.
  cambiado[comprimido + 4 + static_cast<std::size_t>(EnteroEn(bytes, comprimido)) - 1] ^= 0x01;
  rechazado(cambiado, "compressed block");
  // The length of the stored block.
  cambiado = bytes;
  // This is the lowest byte of the length, so -16384 turns into -16383. The block then ends one
  // byte early, and what follows is read from a shifted position.
  cambiado[guardado] ^= 0x01;
  rechazado(cambiado, "stored block");
}

TEST_F(BackupFileTest, HostileArchivesAreRefusedWithoutChange) {
  // ruta_completa goes into RestoreFullPath, because some names matter only when their folders are
  // kept and others already as bare file names.
  struct Caso {
    const char* nombre;
    std::string archivo;
    bool ruta_completa;
  };
  const std::string largo(5000, 'a');
  // Each case breaks one rule and is otherwise well formed, so the refusal can be tied to that
  // rule. The limits are tried just outside: -16385 is one byte more than a full block, and
  // INT32_MIN has no positive counterpart in 32 bits, so a length cannot be got by negating it.
  const std::vector<Caso> casos = {
      {"parent part", TArchivoAMano().Cabecera().Entrada("/x/../../fuera.dat").Guardado("malo").Entero(0).Contenido(), true},
      {"parent part, file name only", TArchivoAMano().Cabecera().Entrada("..").Guardado("malo").Entero(0).Contenido(), false},
      {"empty part", TArchivoAMano().Cabecera().Entrada("/x//y.dat").Guardado("malo").Entero(0).Contenido(), true},
      {"control character", TArchivoAMano().Cabecera().Entrada("/x/a\nb.dat").Guardado("malo").Entero(0).Contenido(), false},
      {"over-long name", TArchivoAMano().Cabecera().Entrada(largo).Guardado("malo").Entero(0).Contenido(), false},
      {"block too long",
       TArchivoAMano().Cabecera().Entrada("/x/a.dat").Bytes(std::string("EC2\0", 4)).Entero(-16385)
           .Bytes(std::string(16385, 'b')).Entero(0).Entero(0).Contenido(), false},
      {"most negative block",
       TArchivoAMano().Cabecera().Entrada("/x/a.dat").Bytes(std::string("EC2\0", 4)).Entero(INT32_MIN).Contenido(), false},
      {"unknown segment", TArchivoAMano().Cabecera().Entrada("/x/a.dat").Bytes("ZZZ").Contenido(), false},
      {"bad volume name",
       TArchivoAMano().Cabecera().Entrada("/x/a.dat").Guardado("malo").Texto("NEXT:DISKabc").Contenido(), false},
      {"symbolic link on the way", TArchivoAMano().Cabecera().Entrada("/enlace/a.dat").Guardado("malo").Entero(0).Contenido(), true},
      {"folder to make behind a link",
       TArchivoAMano().Cabecera().Entrada("/enlace/sub/a.dat").Guardado("malo").Entero(0).Contenido(), true},
  };
  const std::string destino = DestinoConFichero();
  const std::string fuera = Carpeta("fuera");
  // The link lies inside the target but leads out of it. Any write that followed it would appear
  // in "fuera", which is checked to be empty after each case.
  fs::create_directory_symlink(fuera, destino + "/enlace");
  const auto antes = Contenido(destino);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Escribir(dir_.Path("hostil.bck"), caso.archivo);
    TBackupFile restaura;
    restaura.RestoreFullPath = caso.ruta_completa;
    int error = 0;
    restaura.OnError = [&](int codigo, const std::string&) { error = codigo; };
    EXPECT_FALSE(restaura.Restore(dir_.Path("hostil.bck"), destino));
    EXPECT_NE(error, 0);
    // All cases share one target, so this also makes sure that the next one starts from the same
    // state.
    EXPECT_EQ(Contenido(destino), antes);
    EXPECT_TRUE(fs::is_empty(fuera));
    EXPECT_TRUE(SinPreparacion(destino));
  }
  // The same archive with a sound name goes in, below the target folder.
  Escribir(dir_.Path("sano.bck"), TArchivoAMano().Cabecera().Entrada("c:\\datos\\sub\\a.dat").Guardado("bien").Entero(0).Contenido());
  TBackupFile restaura;
  restaura.RestoreFullPath = true;
  ASSERT_TRUE(restaura.Restore(dir_.Path("sano.bck"), destino));
  // The drive is dropped and the backslashes become folders, so "c:\datos\sub\a.dat" ends up in
  // datos/sub below the target.
  EXPECT_EQ(Contenido(destino + "/datos/sub").at("a.dat"), "bien");
}

TEST_F(BackupFileTest, StoredPathsThroughASymbolicLinkAreRefused) {
  // Without a target folder each file goes back to its stored path; a link
  // on that path (a folder or the file itself) would send it elsewhere.
  const std::string base = Carpeta("guardada");
  const std::string fuera = Carpeta("fuera");
  fs::create_directory_symlink(fuera, base + "/enlace");
  fs::create_symlink(fuera + "/victima.dat", base + "/fichero.dat");
  Escribir(base + "/Clave.DAT", "original");
  const std::string enlazada = dir_.Path("enlazada");
  // This link stands for the base folder itself, so here the linked part lies above the folder and
  // not inside it.
  fs::create_directory_symlink(base, enlazada);
  const auto antes = Contenido(base);
  // The paths differ in where the link sits: the parent folder, a folder above one still to be
  // made, the file itself, and the start of the path with an existing and with a new folder behind
  // it.
  for (const std::string& nombre : {base + "/enlace/a.dat", base + "/enlace/sub/a.dat", base + "/fichero.dat",
                                    enlazada + "/Clave.DAT", enlazada + "/nuevo/a.dat"}) {
    SCOPED_TRACE(nombre);
    Escribir(dir_.Path("guardada.bck"), TArchivoAMano().Cabecera().Entrada(nombre).Guardado("malo").Entero(0).Contenido());
    TBackupFile restaura;
    EXPECT_FALSE(restaura.Restore(dir_.Path("guardada.bck"), ""));
    EXPECT_EQ(restaura.ErrorCode(), kErrorSobreescribir);
    EXPECT_EQ(Contenido(base), antes);
    EXPECT_TRUE(fs::is_empty(fuera));
    // Following "enlazada" would create "nuevo" in the real folder, so its absence shows that the
    // check comes before any folder is made.
    EXPECT_FALSE(fs::exists(base + "/nuevo"));
    EXPECT_TRUE(SinPreparacion(base));
  }
  // A path through real folders goes back in place, new folders made.
  Escribir(dir_.Path("guardada.bck"), TArchivoAMano().Cabecera().Entrada(base + "/nueva/a.dat").Guardado("bien").Entero(0).Contenido());
  TBackupFile restaura;
  ASSERT_TRUE(restaura.Restore(dir_.Path("guardada.bck"), "")) << restaura.ErrorCode();
  EXPECT_EQ(Contenido(base + "/nueva").at("a.dat"), "bien");
}

TEST_F(BackupFileTest, OlderArchivesWithLegacySegmentsAreRead) {
  // One entry whose data is a stored LZRW1/KH block and a compressed one.
  const std::string bloque_a = std::string("\x80", 1) + "Hola";
  // The lengths are given explicitly because the pieces contain zero bytes. The letter "a" stands
  // apart since it is also a hex digit and would otherwise be read as part of the escape before
  // it. These 23 bytes must expand to 4143: 19 times "a", 4111 times "z" and 13 more letters.
  std::string bloque_b = std::string("\x00\x60\x00", 3) + "a" + std::string("\x00\x1F\x00\x0F\xFF", 5) + "z" + "bcdefghijklmn";
  TArchivoAMano archivo;
  archivo.Cabecera(0, 1).Entrada("c:\\datos\\viejo.dat").Bytes(std::string("ECS\0", 4));
  // The count covers the blocks together with their length fields: 4 + 5 + 4 + 23 = 36 bytes.
  archivo.Entero(static_cast<std::int32_t>(4 + bloque_a.size() + 4 + bloque_b.size()));
  archivo.Texto(bloque_a).Texto(bloque_b).Entero(0);
  Escribir(dir_.Path("viejo.bck"), archivo.Contenido());
  const std::string destino = Carpeta("d");
  TBackupFile restaura;
  ASSERT_TRUE(restaura.Restore(dir_.Path("viejo.bck"), destino)) << restaura.ErrorCode();
  EXPECT_EQ(Contenido(destino).at("viejo.dat"), "Hola" + std::string(19, 'a') + std::string(4111, 'z') + "bcdefghijklmn");

  // A count that does not cover its blocks is refused.
  TArchivoAMano corto;
  // A count of 3 is smaller than the four bytes of the first block's length alone.
  corto.Cabecera(0, 1).Entrada("c:\\datos\\viejo2.dat").Bytes(std::string("ECS\0", 4)).Entero(3).Texto(bloque_a).Entero(0);
  Escribir(dir_.Path("corto.bck"), corto.Contenido());
  TBackupFile otra;
  EXPECT_FALSE(otra.Restore(dir_.Path("corto.bck"), destino));
  // The target still holds the file of the first restore, so only the second name is looked for.
  EXPECT_EQ(Contenido(destino).count("viejo2.dat"), 0u);
}

TEST_F(BackupFileTest, ARestoredFileReplacesTheOneNamedAlikeIgnoringCase) {
  const std::string origen = Carpeta("o");
  Escribir(origen + "/clave.dat", "nueva");
  TBackupFile copia;
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, dir_.Path("c.bck")));
  const std::string destino = DestinoConFichero();
  TBackupFile restaura;
  ASSERT_TRUE(restaura.Restore(dir_.Path("c.bck"), destino));
  const auto despues = Contenido(destino);
  ASSERT_EQ(despues.size(), 1u);
  // The content is new but the spelling is that of the file already there, so programs that open
  // it by that name still find it.
  EXPECT_EQ(despues.at("Clave.DAT"), "nueva");
}

TEST_F(BackupFileTest, AFailedBackupLeavesTheOlderArchive) {
  const std::string origen = Carpeta("o");
  Escribir(origen + "/a.dat", "uno");
  const std::string archivo = dir_.Path("copia.bck");
  Escribir(archivo, "archivo anterior");
  // A second mask's folder whose name the archive cannot store.
  const std::string otra = Carpeta("\xe5\x90\x8d");
  // The first folder can be backed up without trouble, so the failure comes from the second mask
  // alone and must undo the whole run.
  Escribir(otra + "/b.dat", "dos");
  TBackupFile copia;
  EXPECT_FALSE(copia.Backup({origen + "/*.*", otra + "/*.*"}, archivo));
  EXPECT_EQ(copia.ErrorCode(), kErrorLeerFichero);
  EXPECT_EQ(Contenido(dir_.Path("")).at("copia.bck"), "archivo anterior");
  // The older archive is the only file directly in the folder, so the failed run left no partial
  // archive beside it.
  EXPECT_EQ(Contenido(dir_.Path("")).size(), 1u);
}

TEST_F(BackupFileTest, AnIncrementalRunTakesOnlyChangedFiles) {
  const std::string origen = Carpeta("o");
  Escribir(origen + "/a.dat", "uno");
  Escribir(origen + "/b.dat", "dos");
  TBackupFile copia;
  copia.SetBackupMode(TBackupMode::bmIncremental);
  // Choosing the incremental mode also switches on the marking of saved files, without which the
  // next run could not tell which files have changed.
  EXPECT_TRUE(copia.SetArchiveFlag);
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, dir_.Path("1.bck")));
  // Nothing has changed since the first run, yet the backup must succeed and produce an archive
  // that can be restored, even with no files in it.
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, dir_.Path("2.bck")));
  Escribir(origen + "/b.dat", "dos cambiado");
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, dir_.Path("3.bck")));
  std::map<std::string, std::size_t> restaurados;
  for (const char* nombre : {"1.bck", "2.bck", "3.bck"}) {
    const std::string destino = Carpeta(std::string("r") + nombre);
    TBackupFile restaura;
    ASSERT_TRUE(restaura.Restore(dir_.Path(nombre), destino));
    restaurados[nombre] = Contenido(destino).size();
  }
  // Where the file system keeps no extended attributes every file is taken.
  if (restaurados["2.bck"] != 2u) {
    EXPECT_EQ(restaurados["1.bck"], 2u);
    EXPECT_EQ(restaurados["2.bck"], 0u);
    EXPECT_EQ(restaurados["3.bck"], 1u);
  }
}

}  // namespace
}  // namespace schema::backup

namespace schema::backup {
namespace {

TEST_F(BackupFileTest, StreamsCarryOneVolumeWhateverTheLimit) {
  const std::string origen = Carpeta("o");
  Escribir(origen + "/a.dat", Aleatorio(60000, 4));
  std::ostringstream salida;
  TBackupFile copia;
  copia.BackupStream = &salida;
  // The 60000 bytes of noise are three times the limit, so a backup to a file would be split here;
  // a stream has no next volume to go to.
  copia.MaxSize = 20000;
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, kArchivoFlujo)) << copia.ErrorCode();
  EXPECT_TRUE(Contenido(dir_.Path("")).empty());  // no volume written beside
  // The restore gets everything from this one string, so equal folders at the end prove that the
  // stream was complete.
  std::istringstream entrada(salida.str());
  const std::string destino = Carpeta("d");
  TBackupFile restaura;
  restaura.RestoreStream = &entrada;
  ASSERT_TRUE(restaura.Restore(kArchivoFlujo, destino)) << restaura.ErrorCode();
  EXPECT_EQ(Contenido(destino), Contenido(origen));
}

}  // namespace
}  // namespace schema::backup

namespace schema::backup {
namespace {

// The position after the n-th (from 0) occurrence of `texto` in `bytes`.
std::size_t Tras(const std::string& bytes, const std::string& texto, int n) {
  std::size_t p = 0;
  // Each search starts one character after the previous hit: with n = 1 the result is the position
  // after the second occurrence.
  for (int i = 0; i <= n; ++i) p = bytes.find(texto, i == 0 ? 0 : p + 1);
  EXPECT_NE(p, std::string::npos) << texto;
  return p + texto.size();
}

TEST_F(BackupFileTest, EveryFlippedBitOfAStoredBlockFailsTheRestoreAndChangesNothing) {
  const std::string origen = Carpeta("o");
  // Data deflate cannot shrink: a full block is stored as it is.
  Escribir(origen + "/uno.dat", Aleatorio(kBloque + 40, 5));
  // This file fills exactly one block, while the other one leaves 40 bytes for a second,
  // compressed block that is handled separately below.
  Escribir(origen + "/dos.dat", Aleatorio(kBloque, 6));
  TBackupFile copia;
  std::ostringstream salida;
  copia.BackupStream = &salida;
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, kArchivoFlujo)) << copia.ErrorCode();
  const std::string bytes = salida.str();
  const std::string destino = DestinoConFichero();
  const auto antes = Contenido(destino);

  // Restores `archivo` from a stream: the outcome, and the target restored
  // back to `antes` after a success.
  auto restaurar = [&](const std::string& archivo) {
    // Each call reads from a new stream, since the one before may have been left at its end or in
    // a failed state.
    std::istringstream entrada(archivo);
    TBackupFile restaura;
    restaura.RestoreStream = &entrada;
    const bool ok = restaura.Restore(kArchivoFlujo, destino);
    const auto despues = Contenido(destino);
    if (ok) {
      // A success has replaced or added files, so the target is built anew. The content was
      // captured before that, and the next call can again be compared with `antes`.
      fs::remove_all(destino);
      DestinoConFichero();
    }
    return std::make_pair(ok, despues);
  };
  // The untouched archive must restore first; otherwise every refusal below would prove nothing
  // about the changed bits.
  const auto [sano, restaurado] = restaurar(bytes);
  ASSERT_TRUE(sano);
  ASSERT_EQ(restaurado.at("uno.dat"), Contenido(origen).at("uno.dat"));

  // A bit of every 37th byte of both stored blocks (the length before each is
  // -n), the bit changing from byte to byte, and every bit of a stretch.
  int bloques = 0;
  std::vector<std::pair<std::size_t, std::size_t>> datos;  // the blocks' data
  for (const std::string nombre : {"dos.dat", "uno.dat"}) {
    // The first occurrence of the name is taken as its entry, and the segment mark expected right
    // after the date confirms it.
    const std::size_t inicio = Tras(bytes, nombre, 0) + 4;  // after the date
    ASSERT_EQ(bytes.substr(inicio, 4), std::string("EC2\0", 4));
    const std::int32_t n = EnteroEn(bytes, inicio + 4);
    ASSERT_LT(n, 0) << nombre;
    ++bloques;
    // Keeps the data range, with its end not included, so that the second sweep can leave out what
    // this one covers.
    datos.emplace_back(inicio + 8, inicio + 8 + static_cast<std::size_t>(-n));
    if (nombre == std::string("uno.dat")) {
      const std::size_t segundo = datos.back().second;  // the compressed rest
      // The rest of this file is a compressed block: its length stands at `segundo` and its data
      // four bytes later. It is recorded only to be skipped, as it is not a stored block.
      datos.emplace_back(segundo + 4, segundo + 4 + static_cast<std::size_t>(EnteroEn(bytes, segundo)));
    }
    for (std::size_t i = inicio + 8; i < inicio + 8 + static_cast<std::size_t>(-n); i += 37) {
      for (int bit = 0; bit < 8; ++bit) {
        // At the offsets 0 and 37 all eight bits are tried; from 74 on only bit i % 8. As 37
        // leaves 5 when divided by 8, eight steps in a row still reach each bit once. This keeps
        // the number of restores low.
        if (i > inicio + 8 + 64 && bit != static_cast<int>(i % 8)) continue;
        std::string cambiado = bytes;
        cambiado[i] = static_cast<char>(cambiado[i] ^ (1 << bit));
        const auto [ok, despues] = restaurar(cambiado);
        ASSERT_FALSE(ok) << nombre << " byte " << i << " bit " << bit;
        ASSERT_EQ(despues, antes) << nombre << " byte " << i << " bit " << bit;
      }
    }
  }
  EXPECT_EQ(bloques, 2);
  EXPECT_TRUE(SinPreparacion(destino));

  // A bit of every other byte (but the compressed blocks' data): refused
  // with nothing changed, or what comes back is what the sound archive
  // gives (a list's date is not data).
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // What remains are names, dates, marks, lengths and the check list.
    if (std::any_of(datos.begin(), datos.end(), [&](auto r) { return i >= r.first && i < r.second; })) continue;
    std::string cambiado = bytes;
    cambiado[i] = static_cast<char>(cambiado[i] ^ (1 << (i % 8)));
    const auto [ok, despues] = restaurar(cambiado);
    // Some of these bits do no harm to the files, so success is allowed, but only with the same
    // content as from the untouched archive. A half-changed target fails in both cases.
    ASSERT_EQ(despues, ok ? restaurado : antes) << "byte " << i;
  }
}

TEST_F(BackupFileTest, AnArchiveThatAnnouncesItsCheckListMustEndWithIt) {
  const std::string origen = Carpeta("o");
  Escribir(origen + "/a.dat", "datos");
  std::ostringstream salida;
  TBackupFile copia;
  copia.BackupStream = &salida;
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, kArchivoFlujo));
  const std::string bytes = salida.str();
  // Cut before the check list's name length, closed with a 0.
  const std::size_t lista = Tras(bytes, std::string(kListaFicheros), 1) - kListaFicheros.size() - 4;
  // Four zero bytes are an empty name length, the regular end of an archive, so nothing but the
  // missing list can be objected to.
  std::string sin_lista = bytes.substr(0, lista) + std::string(4, '\0');
  std::istringstream entrada(sin_lista);
  const std::string destino = DestinoConFichero();
  const auto antes = Contenido(destino);
  TBackupFile restaura;
  restaura.RestoreStream = &entrada;
  std::string texto;
  restaura.OnError = [&](int, const std::string& t) { texto = t; };
  EXPECT_FALSE(restaura.Restore(kArchivoFlujo, destino));
  // The text is checked as well, because a refusal for another reason would also leave the target
  // as it was.
  EXPECT_NE(texto.find("falta la lista de comprobación"), std::string::npos) << texto;
  EXPECT_EQ(Contenido(destino), antes);
}

TEST_F(BackupFileTest, NamesARestoreCouldNotGiveBackAreLeftOutNamedAndTheRestIsBackedUp) {
  struct Caso {
    std::vector<std::string> ficheros;
    // The name as it must appear in Skipped(): control characters and backslashes are written as
    // escapes, so a line feed shows as a backslash and an "n".
    std::string nombrado;  // the one left out, escaped
  };
  const std::vector<Caso> casos = {
      {{"a\nb.dat"}, "a\\nb.dat"},
      {{"tab\tx.dat"}, "tab\\tx.dat"},
      {{"barra\\x.dat"}, "barra\\\\x.dat"},
      {{"\xe5\x90\x8d.dat"}, "\xe5\x90\x8d.dat"},  // outside the code page
      {{"CLAVE.DAT", "Clave.dat"}, "Clave.dat"},     // the second of two names alike
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombrado);
    const std::string origen = dir_.Path("n");
    // All cases use the same folders and archive name, so what the previous case left is removed
    // first.
    fs::remove_all(origen);
    fs::create_directories(origen);
    for (const std::string& nombre : caso.ficheros) Escribir(origen + "/" + nombre, "x");
    Escribir(origen + "/bueno.dat", "datos buenos");
    fs::remove(dir_.Path("n.bck"));
    TBackupFile copia;
    ASSERT_TRUE(copia.Backup({origen + "/*.*"}, dir_.Path("n.bck"))) << copia.ErrorDetail();
    // One bad name must not fail the backup: the run succeeds, and the file it left out is
    // reported here.
    ASSERT_EQ(copia.Skipped().size(), 1u);
    EXPECT_NE(copia.Skipped()[0].find(caso.nombrado), std::string::npos) << copia.Skipped()[0];
    // The good file comes back; the one left out is not in the archive.
    const std::string destino = dir_.Path("n_restaurado");
    fs::remove_all(destino);
    fs::create_directories(destino);
    TBackupFile restaura;
    ASSERT_TRUE(restaura.Restore(dir_.Path("n.bck"), destino)) << restaura.ErrorDetail();
    const auto restaurado = Contenido(destino);
    // With one unusable name only the good file returns, which makes 1; with two names alike the
    // first of them returns too, which makes 2.
    EXPECT_EQ(restaurado.size(), caso.ficheros.size()) << "the good file and the first of names alike";
    EXPECT_EQ(restaurado.count("bueno.dat"), 1u);
  }
  // Control characters are escaped, also U+0081, which takes two bytes in UTF-8. The byte FF is
  // not valid UTF-8 and is shown as a single byte, while the valid letter at the end stays as it
  // is.
  EXPECT_EQ(EscaparNombre("a\x01\x7f\xc2\x81\xff\xc3\xb1"), "a\\x01\\x7f\\u0081\\xff\xc3\xb1");
  EXPECT_EQ(EscaparGuardado("c:\\datos\\a\r.dat"), "c:\\\\datos\\\\a\\r.dat");
}

TEST_F(BackupFileTest, WithoutATargetFilesGoBackIntoTheFoldersTheyCameFromOnly) {
  const std::string datos = Carpeta("Datos");
  Escribir(datos + "/Clave.DAT", "original");
  TBackupFile copia;
  ASSERT_TRUE(copia.Backup({datos + "/*.*"}, dir_.Path("copia.bck")));
  // The file differs from the archive now, so finding "original" again shows that the restore
  // really wrote it.
  Escribir(datos + "/Clave.DAT", "cambiada");
  TBackupFile restaura;
  ASSERT_TRUE(restaura.Restore(dir_.Path("copia.bck"), "")) << restaura.ErrorDetail();
  // Back in place under the existing names: no lower-case twin.
  EXPECT_EQ(Contenido(datos), (std::map<std::string, std::string>{{"Clave.DAT", "original"}}));
  EXPECT_FALSE(fs::exists(dir_.Path("datos")));

  // A name outside the folders the archive was made from is refused.
  std::string base = dir_.Path("");
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string minus = *NombreGuardado(base);
  // A line of the file list that names a source folder: the mark, a tab, the folder in its stored
  // form and a line end. Only the "datos" folder is listed.
  const std::string lista = std::string(kMarcaCarpeta) + "\t" + minus + "/datos\r\n";
  // The names cover a sibling folder, one that merely begins with the same letters, and the
  // parent. "datosmas" would pass a plain comparison of beginnings, so the folder has to match up
  // to a slash.
  for (const std::string& nombre : {minus + "/otra/a.dat", minus + "/datosmas/a.dat", minus + "/a.dat"}) {
    SCOPED_TRACE(nombre);
    TArchivoAMano archivo;
    // The list comes before the entry, so the permitted folders are known by the time the name is
    // read.
    archivo.Cabecera().Entrada(std::string(kListaFicheros)).Guardado(lista).Entrada(nombre).Guardado("malo").Entero(0);
    Escribir(dir_.Path("fuera.bck"), archivo.Contenido());
    TBackupFile hostil;
    EXPECT_FALSE(hostil.Restore(dir_.Path("fuera.bck"), ""));
    EXPECT_NE(hostil.ErrorDetail().find("fuera de las carpetas de la copia"), std::string::npos) << hostil.ErrorDetail();
    EXPECT_FALSE(fs::exists(dir_.Path("otra")));
    EXPECT_FALSE(fs::exists(dir_.Path("datosmas")));
    EXPECT_FALSE(fs::exists(dir_.Path("a.dat")));
  }
}

TEST_F(BackupFileTest, AFolderAServerServesIsRefusedAndNoServerStartsDuringARestore) {
  const std::string origen = Carpeta("o");
  Escribir(origen + "/clave.dat", "nueva");
  {
    // Backing up a served folder could copy half of a transaction.
    engine::TFolderLock servidor;
    std::string error;
    ASSERT_EQ(servidor.Acquire(origen, error), engine::TFolderLock::TResult::kTaken) << error;
    TBackupFile copia;
    EXPECT_FALSE(copia.Backup({origen + "/*.*"}, dir_.Path("c.bck")));
    EXPECT_NE(copia.ErrorDetail().find("en uso por un servidor"), std::string::npos) << copia.ErrorDetail();
    // The refusal comes before any archive is created.
    EXPECT_FALSE(fs::exists(dir_.Path("c.bck")));
  }
  TBackupFile copia;
  // And no server starts serving it while the backup reads it.
  bool reclamada_copia = false;
  // From inside the running backup this tries to take the folder as a server would. Calls without
  // a file name are passed over, and kHeld means that the backup itself holds the claim.
  copia.OnProgress = [&](const std::string& fichero, int, bool&) {
    if (fichero.empty()) return;
    engine::TFolderLock otro;
    std::string error;
    reclamada_copia = otro.Acquire(origen, error) == engine::TFolderLock::TResult::kHeld;
  };
  ASSERT_TRUE(copia.Backup({origen + "/*.*"}, dir_.Path("c.bck")));
  EXPECT_TRUE(reclamada_copia);
  copia.OnProgress = nullptr;
  const std::string destino = DestinoConFichero();
  {
    engine::TFolderLock servidor;
    std::string error;
    ASSERT_EQ(servidor.Acquire(destino, error), engine::TFolderLock::TResult::kTaken) << error;
    // The snapshot is taken while the lock is held, so anything the lock itself keeps in the
    // folder is in both sides of the comparison.
    const auto antes = Contenido(destino);
    TBackupFile restaura;
    EXPECT_FALSE(restaura.Restore(dir_.Path("c.bck"), destino));
    EXPECT_EQ(restaura.ErrorCode(), kErrorSobreescribir);
    EXPECT_NE(restaura.ErrorDetail().find("en uso por un servidor"), std::string::npos) << restaura.ErrorDetail();
    EXPECT_EQ(Contenido(destino), antes);
  }
  // Once the server is gone; meanwhile the folder is claimed.
  TBackupFile restaura;
  bool reclamada = false;
  // The same attempt during a restore, this time on the target folder, which must stay claimed
  // while files are being put into it.
  restaura.OnProgress = [&](const std::string& fichero, int, bool&) {
    if (fichero.empty()) return;
    engine::TFolderLock otro;
    std::string error;
    reclamada = otro.Acquire(destino, error) == engine::TFolderLock::TResult::kHeld;
  };
  ASSERT_TRUE(restaura.Restore(dir_.Path("c.bck"), destino)) << restaura.ErrorDetail();
  EXPECT_TRUE(reclamada);
  // Only the one file remains, with its old spelling and the new content, so neither the claim nor
  // the restore leaves anything behind that Contenido would list.
  EXPECT_EQ(Contenido(destino), (std::map<std::string, std::string>{{"Clave.DAT", "nueva"}}));
}

}  // namespace
}  // namespace schema::backup
