// The census of every window (GarventoMU --census) on the sample database:
// each page and each window the actions open is pictured and described, and
// every failed check is either a known defect listed below or a failure.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "app/programa/censo.h"
#include "common/controles_fecha.h"
#include "tests/app/shell/core/servidor_fixture.h"
#include "tests/app/shell/program/proceso.h"

namespace app::shell {
namespace {

namespace fs = std::filesystem;
using testing::TProceso;
using testing::TServidorPrueba;

// The failures the census finds today (window, check, what it shows); an
// entry goes when its defect is mended (the test then says so), and none is
// added for a new window.
struct TDefectoConocido {
  const char* ventana;
  const char* prueba;
  const char* motivo;
};

// Empty: every window passes its checks today.
const std::vector<TDefectoConocido> kDefectosConocidos = {};

struct TFallo {
  std::string ventana, prueba, detalle;
};

std::vector<TFallo> LeerFallos(const std::string& fichero) {
  std::vector<TFallo> fallos;
  std::ifstream f(fichero);
  std::string linea;
  while (std::getline(f, linea)) {
    std::istringstream campos(linea);
    TFallo fallo;
    std::getline(campos, fallo.ventana, '\t');
    std::getline(campos, fallo.prueba, '\t');
    std::getline(campos, fallo.detalle);
    fallos.push_back(fallo);
  }
  return fallos;
}

// The checks on a window made to fail each of them once, beside controls
// that pass.
TEST(CensoRevision, EachCheckFindsItsFaultAndPassesTheSoundControls) {
  QDialog ventana;
  ventana.setWindowTitle("Configuración");
  ventana.setMinimumSize(1400, 500);
  ventana.resize(1400, 900);
  auto* capa = new QVBoxLayout(&ventana);
  for (const char* texto : {"KMANTELACION:", "HorasMob", "Kilómetros:", "Fecha Próximo Mantenimiento"})
    capa->addWidget(new QLabel(texto));
  auto* estrecha = new QLabel("Importe total de los materiales");
  estrecha->setFixedWidth(30);
  capa->addWidget(estrecha);
  auto* boton = new QPushButton("Seleccionar Mantenimiento");
  boton->setFixedWidth(40);
  capa->addWidget(boton);
  capa->addWidget(new QPushButton("Aceptar"));
  for (const char* numero : {"0.00", "1.234,50", "215.500"}) capa->addWidget(new QLineEdit(numero));
  // Number edits: the thousands grouped; a plain text edit may hold digits.
  for (const char* numero : {"215500", "245.000", "18,40"}) {
    auto* edit = new QLineEdit(numero);
    edit->setObjectName(QStringLiteral("EditNumero") + numero);
    common::PrepararEditNumero(edit, true, false);
    capa->addWidget(edit);
  }
  capa->addWidget(new QLineEdit("947100200"));
  QStandardItemModel modelo(2, 2);
  modelo.setHorizontalHeaderLabels({"S_EMPRESA", "Matrícula"});
  modelo.setItem(0, 1, new QStandardItem("1234-BCD"));
  auto* tabla = new QTableView;
  tabla->setModel(&modelo);
  tabla->setColumnWidth(1, 120);
  capa->addWidget(tabla);
  ventana.show();
  QCoreApplication::processEvents();

  const programa::TRevisionVentana r = programa::RevisarVentana(ventana, ventana, "prueba");
  const QStringList esperados = {
      "prueba\ttamano\t1400x900",
      "prueba\tminimo\t1400x500",
      "prueba\tnombre-campo\tetiqueta \"KMANTELACION:\"",
      "prueba\tnombre-campo\tetiqueta \"HorasMob\"",
      "prueba\trecortado\tetiqueta \"Importe total de los materiales\"",
      "prueba\trecortado\tboton \"Seleccionar Mantenimiento\"",
      "prueba\tnumero\tcampo  \"0.00\"",
      "prueba\tnumero\tcampo EditNumero215500 \"215500\"",
      "prueba\tnombre-campo\tcolumna \"S_EMPRESA\"",
      "prueba\tfila-vacia\tQTableView fila 2",
  };
  QStringList fallos = r.Fallos;
  fallos.sort();
  QStringList ordenados = esperados;
  ordenados.sort();
  EXPECT_EQ(fallos.join("\n").toStdString(), ordenados.join("\n").toStdString());
  const QString hechos = r.Hechos.join(" | ");
  EXPECT_TRUE(hechos.contains("etiqueta \"Importe total de los materiales\"!")) << hechos.toStdString();
  EXPECT_TRUE(hechos.contains("boton \"Aceptar\" |")) << hechos.toStdString();
  EXPECT_TRUE(hechos.contains("grid QTableView 2/-1 \";1234-BCD\" \";\"")) << hechos.toStdString();
}

TEST(CensoRevision, ActionsThatChangeDataOrLeaveAreNotRun) {
  for (const char* fuera : {"AccionSalir", "AccionBorrarDatosDePrueba", "AccionEliminarMatri", "AccionRepararTablas",
                            "AccionRecuperarCopiaSeg", "AccionCopiaSeg"})
    EXPECT_TRUE(programa::AccionFueraDelCenso(fuera)) << fuera;
  for (const char* dentro : {"AccionPersonal", "AccionEditarMatri", "AccionAnadirMatri", "AccionConfiguracion"})
    EXPECT_FALSE(programa::AccionFueraDelCenso(dentro)) << dentro;
}

class CensoTest : public testing::ServidorTest {
 protected:
  void SetUp() override {
    ServidorTest::SetUp();
    runtime_ = testing::PrepararCarpetaPrograma(carpeta_);
  }
  std::string runtime_;
};

TEST_F(CensoTest, EveryWindowIsPicturedAndOnlyTheKnownDefectsFail) {
  const std::string guion = carpeta_.Ruta("guion.txt");
  std::ofstream(guion) << "puerto " << servidor_->Puerto() << "\nusuario Admin\nclave-fichero "
                       << carpeta_.Ruta("Admin.pw") << "\nhoy "
                       << testing::DiaPrueba().toString("yyyy-MM-dd").toStdString() << "\nsalida "
                       << carpeta_.Ruta("registro.txt") << "\n";
  const std::string censo = carpeta_.Ruta("censo");
  TProceso p(GARVENTOMU_PATH, {"--folder", carpeta_.Ruta("prog"), "--script", guion, "--census", censo}, runtime_);
  ASSERT_EQ(p.Esperar(120), 0) << testing::LeerFichero(carpeta_.Ruta("prog/GarventoMU_Errores.txt"));
  // CENSO_CARPETA keeps the census (pictures, censo.txt, fallos.txt) for a look.
  if (const char* conservar = std::getenv("CENSO_CARPETA"))
    fs::copy(censo, conservar, fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  // Every line names a window and a picture that shows it.
  std::ifstream lineas(censo + "/censo.txt");
  std::string linea;
  std::set<std::string> ventanas;
  int pictures = 0;
  while (std::getline(lineas, linea)) {
    ASSERT_EQ(linea.rfind("ventana ", 0), 0u) << linea;
    ventanas.insert(linea.substr(8, linea.find(" |") - 8));
    const std::size_t png = linea.find("| png ");
    if (png == std::string::npos) continue;  // a dialog only
    const std::string fichero = linea.substr(png + 6, linea.find(" |", png + 6) - png - 6);
    const QImage imagen(QString::fromStdString(censo + "/" + fichero));
    ASSERT_FALSE(imagen.isNull()) << linea;
    EXPECT_GT(imagen.width(), 100) << linea;
    ++pictures;
  }
  // The pages of the built modules and the windows behind the main window's actions.
  for (const char* ventana : {"pagina:TsVehiculos", "pagina:TsMantto", "pagina:TsAlmacen",
                              "accion:AccionPersonal", "accion:AccionConfiguracion", "accion:AccionEditarMatri",
                              // the page's first button, shown again after another sub-page
                              "pagina:TsAlmacen:AccionAlmacenRepuestos", "pagina:TsMantto/Importes",
                              // an inner tab of the equipment page, and a button of it clicked with it shown
                              "pagina:TsEquipos/Averías", "pagina:TsEquipos/Averías:AccionFiltroAverEqui"})
    EXPECT_EQ(ventanas.count(ventana), 1u) << ventana;
  EXPECT_GT(pictures, 20);

  std::set<std::pair<std::string, std::string>> vistos;
  std::string nuevos;
  for (const TFallo& f : LeerFallos(censo + "/fallos.txt")) {
    vistos.insert({f.ventana, f.prueba});
    bool conocido = false;
    for (const TDefectoConocido& d : kDefectosConocidos) conocido = conocido || (f.ventana == d.ventana && f.prueba == d.prueba);
    if (!conocido) nuevos += f.ventana + "\t" + f.prueba + "\t" + f.detalle + "\n";
  }
  EXPECT_EQ(nuevos, "") << "windows failing the census (pictures in " << censo << ")";
  for (const TDefectoConocido& d : kDefectosConocidos) {
    EXPECT_EQ(vistos.count({d.ventana, d.prueba}), 1u)
        << d.ventana << " " << d.prueba << " passes now: take it out of the known defects";
  }
}

}  // namespace
}  // namespace app::shell
