// The shared database's upgrade of the labour, external-work, fines and
// pending equipment maintenance tables from the older layouts their steps
// describe (each made from the fresh table by undoing the steps), and where
// the upgraded tables differ from the fresh ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/sql/datasets/fields.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::testing {
namespace {

using engine::TFieldType;

class EstructuraTablasTest : public EstructuraTest {
 protected:
  static std::vector<std::string> Diferencias(const std::string& a, const std::string& b, const std::string& tabla) {
    std::vector<std::string> difs;
    const auto ca = Campos(a, tabla), cb = Campos(b, tabla);
    for (const TCampoLeido& x : ca) {
      const auto y = std::find_if(cb.begin(), cb.end(), [&](const TCampoLeido& c) { return c.nombre == x.nombre; });
      if (y == cb.end()) {
        difs.push_back("field " + x.nombre + " only upgraded");
      } else if (!(*y == x)) {
        difs.push_back("field " + x.nombre + " size " + std::to_string(x.tamano) + " vs " + std::to_string(y->tamano));
      }
    }
    for (const TCampoLeido& y : cb) {
      if (std::none_of(ca.begin(), ca.end(), [&](const TCampoLeido& c) { return c.nombre == y.nombre; }))
        difs.push_back("field " + y.nombre + " only fresh");
    }
    const auto ia = Indices(a, tabla), ib = Indices(b, tabla);
    for (const std::string& i : ia) {
      if (std::find(ib.begin(), ib.end(), i) == ib.end()) difs.push_back("index " + i + " only upgraded");
    }
    for (const std::string& i : ib) {
      if (std::find(ia.begin(), ia.end(), i) == ia.end()) difs.push_back("index " + i + " only fresh");
    }
    return difs;
  }
};

TEST_F(EstructuraTablasTest, ProofTablesReachTheirTargetsWithTheListedDifferences) {
  const std::string datos = CrearServidor();
  const std::string fresca = dir_.Path("fresca");
  std::filesystem::copy(datos, fresca);

  // HorasRepAver at 1: the fields of steps 2-6 not yet there, the old hour
  // fields and EDIT_AVERIA still there.
  Reestructurar(datos, "HorasRepAver",
                "--drop PRECIO_HORA --drop TIPO_IMPUESTO --drop IMPUESTOS --drop TOTAL --drop IMPORTE "
                "--drop TIPO_DESCUENTO --drop DESCUENTO --drop BASE_IMPONIBLE --drop HORAS_TRABAJO --drop ACCION "
                "--drop MODIFICADO --drop OPERARIO --drop S_OPERARIO --add I_Horas_Trab:float --add I_Hora_Ini:time "
                "--add I_Hora_Fin:time --add EDIT_AVERIA:boolean --user-version 1");
  Anadir(datos, "HorasRepAver", "MATRICULA=7 COD_AVERIA=3 I_Horas_Trab=1.5 EDIT_AVERIA=true");
  // RepExterna at 4: workshop hours as a time of day, the old money names.
  Reestructurar(datos, "RepExterna",
                "--drop TOTAL_MOB --drop ACCION --drop MODIFICADO --rename IMPUESTOS_MOB:IMPUESTOS "
                "--rename IMPORTE_MOB:IMPORTE --rename TIPO_IMPU_MOB:TIPO_IMPUESTO --retype HORAS_TALLER:time "
                "--add EDIT_AVERIA:boolean --add I_TIEMPO_REP:time --user-version 4");
  Anadir(datos, "RepExterna", "MATRICULA=7 COD_AVERIA=3 HORAS_TALLER=02:30:00 IMPORTE=12.5 EDIT_AVERIA=true");
  Anadir(datos, "RepExterna", "MATRICULA=8 COD_AVERIA=4");
  // Multas at 1: NIF still the text, none of the fields of steps 2 and 4.
  Reestructurar(datos, "Multas",
                "--drop-index Orden_Conductor --drop NIF --drop S_MARCA --drop S_MODELO --drop COD_UNIDAD "
                "--drop TIPO_VEHI --drop S_TIPOVEHI --drop S_CONDUCTOR --drop EMPRESA --drop S_EMPRESA "
                "--drop ANVERSO --drop REVERSO --rename S_NIF:NIF --user-version 1");
  Anadir(datos, "Multas", "MATRICULA=7 NIF=12345678Z EXPEDIENTE=E-1");
  // QMttoPdteEqui at 1: COD_EQUI, EQUIPO and ESTADO, and no task code
  // (the interval deletion filters on it).
  Reestructurar(datos, "QMttoPdteEqui",
                "--drop-index Orden_Estado --drop ESTADO --drop fPrueba --drop COD_MANTTO --drop TAREA "
                "--rename COD_EQUIPO:COD_EQUI --add EQUIPO:string:40 "
                "--add ESTADO:string:20 --user-version 1");
  Anadir(datos, "QMttoPdteEqui", "COD_EQUI=5 S_TAREA=Engrase ESTADO=Pendiente");
  Escribir(datos + "/x.bck", "archivo");
  Escribir(datos + "/T.SWP", "marca");

  auto antes = Contenido(datos);
  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* linea : {"HorasRepAver 1 9 ok", "RepExterna 4 11 ok", "Multas 1 6 ok", "QMttoPdteEqui 1 9 ok"}) {
    EXPECT_NE(run.output.find(linea), std::string::npos) << linea << "\n" << run.output;
  }

  // Every other file is as it was.
  auto despues = Contenido(datos);
  for (auto* ficheros : {&antes, &despues}) {
    std::erase_if(*ficheros, [](const auto& f) {
      for (const char* tabla : {"HorasRepAver.", "RepExterna.", "Multas.", "QMttoPdteEqui."}) {
        if (f.first.rfind(tabla, 0) == 0) return true;
      }
      return false;
    });
  }
  EXPECT_EQ(despues, antes);

  // Where the upgraded tables differ from the fresh ones: the steps hold.
  EXPECT_EQ(Diferencias(datos, fresca, "HorasRepAver"), std::vector<std::string>{});
  EXPECT_EQ(Diferencias(datos, fresca, "RepExterna"), std::vector<std::string>{});
  // The fines' plate widened and their twelve indexes of the steps, brought
  // to the fresh table's keys by the step after them.
  EXPECT_EQ(Diferencias(datos, fresca, "Multas"), std::vector<std::string>{});
  // The pending rows' state text and its index, and the task code, as
  // fresh tables have them.
  EXPECT_EQ(Diferencias(datos, fresca, "QMttoPdteEqui"), std::vector<std::string>{});

  // The workshop hours went through HORAS_TALLER1 and are a float now.
  engine::TEngineTable externa;
  externa.SetTableName(datos + "/RepExterna.DAT");
  externa.Open();
  std::vector<std::pair<double, double>> horas_importe;
  for (externa.First(); !externa.Eof(); externa.Next()) {
    EXPECT_EQ(externa.FieldByName("HORAS_TALLER").DataType(), TFieldType::ftFloat);
    horas_importe.emplace_back(externa.FieldByName("HORAS_TALLER").AsFloat(),
                               externa.FieldByName("IMPORTE_MOB").AsFloat());
  }
  externa.Close();
  ASSERT_EQ(horas_importe.size(), 2u);
  EXPECT_NEAR(horas_importe[0].first, 2.5 / 24, 1e-9);
  EXPECT_EQ(horas_importe[0].second, 12.5);
  EXPECT_EQ(horas_importe[1].first, 0.0);

  engine::TEngineTable multas;
  multas.SetTableName(datos + "/Multas.DAT");
  multas.Open();
  multas.First();
  EXPECT_EQ(multas.FieldByName("S_NIF").AsString(), "12345678Z");
  EXPECT_TRUE(multas.FieldByName("NIF").IsNull());
  multas.Close();

  for (const std::string& ruta : std::vector<std::string>{"HorasRepAver", "RepExterna", "Multas", "QMttoPdteEqui"}) {
    EXPECT_TRUE(Verificada(datos, ruta)) << ruta;
  }
  EXPECT_EQ(MantBd("status " + datos).output.find("outdated 0") != std::string::npos, true);
}

// Every table of a fresh shared folder still verifies after an upgrade run
// that found only the two labour tables outdated.
TEST_F(EstructuraTablasTest, TheOtherTablesOfTheFolderStaySound) {
  const std::string datos = CrearServidor();
  Reestructurar(datos, "HorasRepMantto", "--drop HORAS_TRABAJO --drop ACCION --drop MODIFICADO --drop OPERARIO "
                                         "--drop S_OPERARIO --add TALLER:integer --user-version 1");
  const TRun run = MantBd("upgrade " + datos);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("HorasRepMantto 1 5 ok"), std::string::npos) << run.output;
  int tablas = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(datos)) {
    if (entrada.path().extension() != ".DAT") continue;
    engine::TEngineTable t;
    t.SetTableName(entrada.path().string());
    EXPECT_TRUE(t.VerifyTable()) << entrada.path();
    ++tablas;
  }
  EXPECT_GT(tablas, 180);
}

// A folder a newer program upgraded (one table above this program's
// target): the run changes nothing and says what to do; the status names
// the table as newer, not as outdated.
TEST_F(EstructuraTablasTest, AFolderANewerProgramUpgradedIsLeftAsItIsWithWhatToDo) {
  const std::string datos = CrearServidor();
  // An older table beside it: the run must not touch it either.
  Reestructurar(datos, "HorasRepMantto", "--drop HORAS_TRABAJO --drop ACCION --drop MODIFICADO --drop OPERARIO "
                                         "--drop S_OPERARIO --add TALLER:integer --user-version 1");
  const int objetivo = Version(datos, "Facturas");
  Reestructurar(datos, "Facturas", "--user-version " + std::to_string(objetivo + 1));
  const auto antes = Contenido(datos);
  const TRun run = MantBd("upgrade " + datos);
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("La tabla Facturas tiene la versión " + std::to_string(objetivo + 1)), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Instale en este puesto la misma versión que el servidor"), std::string::npos)
      << run.output;
  EXPECT_EQ(Contenido(datos), antes);
  EXPECT_EQ(Version(datos, "HorasRepMantto"), 1);

  const TRun estado = MantBd("status " + datos);
  EXPECT_NE(estado.output.find("Facturas " + std::to_string(objetivo + 1) + " " + std::to_string(objetivo) + " newer"),
            std::string::npos)
      << estado.output;
  EXPECT_NE(estado.output.find("versión más reciente del programa"), std::string::npos) << estado.output;
}

}  // namespace
}  // namespace schema::testing
