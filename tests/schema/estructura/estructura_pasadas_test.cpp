// What the upgrade run does before and around the routines: the HistoEpi
// rename, tables without steps yet, and the field-presence scan.
#include <gtest/gtest.h>

#include <filesystem>

#include "schema/estructura/copia_carpeta.h"
#include "schema/estructura/hallazgos.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::testing {
namespace {

namespace fs = std::filesystem;

class EstructuraPasadasTest : public EstructuraTest {
 protected:
  // Copies the files of table `de` as table `a` (same extensions).
  static void CopiarTabla(const std::string& carpeta, const std::string& de, const std::string& a) {
    // A table need not have all three files, so the missing ones are passed over. copy_file throws
    // if the target name already exists.
    for (const char* ext : {".DAT", ".IDX", ".BLB"}) {
      if (fs::exists(carpeta + "/" + de + ext)) fs::copy_file(carpeta + "/" + de + ext, carpeta + "/" + a + ext);
    }
  }
};

TEST_F(EstructuraPasadasTest, HistoEpiBecomesHistoDatosEpiOnlyOverAnEmptyOne) {
  struct Caso {
    const char* nombre;
    bool filas_en_nueva;
    int estado;
  };
  // One case per outcome: with the new table empty the old one takes its name and the run ends
  // with 0; with a row in it the run ends with 1 and changes nothing.
  for (const Caso& caso : {Caso{"empty HistoDatosEpi", false, 0}, Caso{"HistoDatosEpi with rows", true, 1}}) {
    SCOPED_TRACE(caso.nombre);
    const std::string datos = CrearServidor();
    // Copying the fresh table's files under the old name gives HistoEpi the same layout, so the
    // rename alone is under test.
    CopiarTabla(datos, "HistoDatosEpi", "HistoEpi");
    Anadir(datos, "HistoEpi", "S_EQUIPO=Casco");
    if (caso.filas_en_nueva) Anadir(datos, "HistoDatosEpi", "S_EQUIPO=Guantes");
    const auto antes = Contenido(datos);
    const TRun run = MantBd("upgrade " + datos);
    EXPECT_EQ(run.status, caso.estado) << run.output;
    if (caso.estado == 0) {
      EXPECT_FALSE(fs::exists(datos + "/HistoEpi.DAT"));
      // The row was written to HistoEpi, so finding it here shows that the old table's contents
      // now answer to the new name.
      const TRun volcado = RunTool(Engsh("dump " + datos + " HistoDatosEpi"));
      EXPECT_NE(volcado.output.find("Casco"), std::string::npos) << volcado.output;
    } else {
      EXPECT_NE(run.output.find("HistoDatosEpi"), std::string::npos) << run.output;
      // Neither table may be touched when both hold rows: choosing one would lose the other's.
      EXPECT_EQ(Contenido(datos), antes);
    }
    EXPECT_FALSE(fs::exists(estructura::RutaCopiaSeguridad(datos)));
    // The second case runs crear_bd on this same path.
    fs::remove_all(dir_.Path("S"));
  }
}

// Accidentes stamped 33 already has the fields step 34 adds: the step
// fails, the table is named, and the folder is put back.
TEST_F(EstructuraPasadasTest, AnOutdatedTableWhoseStepFailsFailsTheRun) {
  const std::string datos = CrearServidor();
  // Just the stamp is changed. The layout stays the current one, which is why the step's new field
  // is already present.
  Reestructurar(datos, "Accidentes", "--user-version 33");
  // A second outdated table in the same folder. The byte comparison below also covers it, so
  // whatever the run did to it must be undone because of Accidentes.
  Reestructurar(datos, "HorasRepMantto", "--drop HORAS_TRABAJO --drop ACCION --drop MODIFICADO --drop OPERARIO "
                                         "--drop S_OPERARIO --add TALLER:integer --user-version 1");
  const auto antes = Contenido(datos);
  const TRun run = MantBd("upgrade " + datos);
  EXPECT_EQ(run.status, 1) << run.output;
  // The second number is the version reached; a table that failed shows 0 there.
  EXPECT_NE(run.output.find("Accidentes 33 0 failed"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Duplicate field name 'ENTRA_TALLER'"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("failed Accidentes"), std::string::npos) << run.output;
  EXPECT_EQ(Contenido(datos), antes);
  EXPECT_EQ(Version(datos, "Accidentes"), 33);
}

TEST_F(EstructuraPasadasTest, TheScanFindsTablesWhateverTheLetterCaseOfTheirFiles) {
  const std::string datos = CrearServidor();
  // Adds the field that the scan has to report; it will be found only if the renamed files are
  // recognised as HorasRepAver.
  Reestructurar(datos, "HorasRepAver", "--add EDIT_AVERIA:boolean");
  for (const char* ext : {".DAT", ".IDX", ".BLB"}) {
    if (fs::exists(datos + "/HorasRepAver" + ext)) {
      std::string minus = std::string("horasrepaver") + ext;
      // The base name is already in lower case, so this loop matters for the extension: .DAT
      // becomes .dat. The cast keeps tolower within the range it accepts.
      for (char& c : minus) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      fs::rename(datos + "/HorasRepAver" + ext, datos + "/" + minus);
    }
  }
  estructura::THallazgos hallazgos;
  // Set beforehand to true for a field that does not exist, to show that the scan overwrites
  // earlier findings and does not merely add to them.
  hallazgos.Poner("Ruedas.NOEXISTE", true);
  estructura::ComprobarCamposExistentes(datos, "", hallazgos);
  EXPECT_TRUE(hallazgos.Valor("HorasRepAver.EDIT_AVERIA"));
  EXPECT_TRUE(hallazgos.Valor("HorasRepAver.fPrueba"));
  EXPECT_FALSE(hallazgos.Valor("Ruedas.NOEXISTE"));  // cleared by the scan
  EXPECT_FALSE(hallazgos.Valor("Marcas.Orden_Marca"));
}

}  // namespace
}  // namespace schema::testing
