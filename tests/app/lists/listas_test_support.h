// Helpers of the list-services tests: a real main and local database made
// from the schema in a private folder, statements run on them, and a fake
// grid for the layout routines.
#pragma once

#include <stdlib.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "app/lists/conexion.h"
#include "app/lists/rejilla.h"
#include "app/shell/modulos_datos.h"
#include "engine/core/session.h"
#include "platform/binding/ansi_text.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/crear_base_datos.h"
#include "tests/support/carpeta_compartida.h"

namespace app::lists::testing {

class TCarpetaTemporal {
 public:
  TCarpetaTemporal() {
    char patron[] = "/tmp/app_lists_XXXXXX";
    if (::mkdtemp(patron) != nullptr) ruta_ = patron;
  }
  ~TCarpetaTemporal() {
    std::error_code ignorado;
    if (!ruta_.empty()) std::filesystem::remove_all(ruta_, ignorado);
  }
  TCarpetaTemporal(const TCarpetaTemporal&) = delete;
  TCarpetaTemporal& operator=(const TCarpetaTemporal&) = delete;
  const std::string& Ruta() const { return ruta_; }

 private:
  std::string ruta_;
};

// Both databases of one workstation, created empty from the schema. The
// session names are the test's own so that two of them stand for two
// workstations. Creating them takes seconds: a test program shares one
// (Compartidas) and each test empties the tables it fills.
struct TMotorIniciado {
  TMotorIniciado() { engine::InitializeEngine(); }
};

class TBasesDePrueba {
 public:
  explicit TBasesDePrueba(const std::string& sufijo = "Prueba") : bases_(Nombres(sufijo)) {
    const std::string principal = carpeta_.Ruta() + "/Datos";
    const std::string local = carpeta_.Ruta() + "/DatosLocales";
    const std::string plantilla = garvento::testing::CarpetaCompartida("listas", [](const std::string& obra) {
      std::filesystem::create_directories(obra + "/Datos");
      std::filesystem::create_directories(obra + "/DatosLocales");
      engine::TEngineSession sesion;
      sesion.SetSessionName("PlantillaListas");
      schema::CrearBaseDatos(sesion, obra + "/Datos", schema::TDatabaseKind::Main);
      schema::CrearBaseDatos(sesion, obra + "/DatosLocales", schema::TDatabaseKind::Local);
      sesion.Close();
    });
    std::filesystem::copy(plantilla, carpeta_.Ruta(), std::filesystem::copy_options::recursive);
    bases_.RegistrarPassword(std::string(schema::kDefaultTablePassword));
    bases_.UsarCarpetaPrincipal(principal);
    bases_.UsarCarpetaLocal(local);
  }

  shell::TBasesDatos& Bases() { return bases_; }
  TConexion Principal() const { return ConexionPrincipal(bases_.Nombres()); }
  TConexion Local() const { return ConexionLocal(bases_.Nombres()); }

  // The one pair of databases of this test program.
  static TBasesDePrueba& Compartidas() {
    static TBasesDePrueba bases;
    return bases;
  }
  void VaciarPrincipal(const QStringList& tablas) const {
    for (const QString& tabla : tablas) Principal("Delete from " + tabla);
  }
  void VaciarLocal(const QStringList& tablas) const {
    for (const QString& tabla : tablas) Local("Delete from " + tabla);
  }

  // Closes every table of the main data modules and drops its filter and
  // index, so that the next test opens them as a screen first would.
  void CerrarTablas() {
    for (engine::TEngineTable* t : bases_.TablasPrincipales()) {
      t->Close();
      t->SetFilter("");
      t->SetFiltered(false);
      t->SetIndexName("");
    }
  }

  // Runs an Insert, Update or Delete.
  static void Ejecutar(const TConexion& conexion, const QString& sql) {
    auto q = NuevaConsulta(conexion, {sql});
    q->ExecSQL();
  }
  void Principal(const QString& sql) const { Ejecutar(Principal(), sql); }
  void Local(const QString& sql) const { Ejecutar(Local(), sql); }
  // The first column of every row of a SELECT, as text.
  static QStringList Columna(const TConexion& conexion, const QString& sql) {
    auto q = NuevaConsulta(conexion, {sql});
    q->Open();
    QStringList valores;
    for (q->First(); !q->Eof(); q->Next()) valores << platform::binding::AnsiToQString(q->Fields(0).AsString());
    return valores;
  }

 private:
  static shell::TNombresBases Nombres(const std::string& sufijo) {
    shell::TNombresBases n;
    n.Sesion = "SesionBd" + sufijo;
    n.SesionLocal = "SesionBdLocal" + sufijo;
    n.Base = "Maestro" + sufijo;
    n.BaseLocal = "MaestroLocal" + sufijo;
    return n;
  }

  TMotorIniciado motor_;
  TCarpetaTemporal carpeta_;
  shell::TBasesDatos bases_;
};

// A grid of named columns kept in memory: identities 0, 1, 2 ... in the
// order given; a hidden column keeps its width.
class TRejillaFalsa : public IRejilla {
 public:
  struct Col {
    QString titulo;
    int ancho = 64;
    bool visible = true;
  };
  TRejillaFalsa(QString nombre, std::vector<Col> columnas) : nombre_(std::move(nombre)), cols_(std::move(columnas)) {
    for (std::size_t i = 0; i < cols_.size(); ++i) orden_.push_back(static_cast<int>(i));
  }
  QString Nombre() const override { return nombre_; }
  int Columnas() const override { return static_cast<int>(cols_.size()); }
  int Id(int pos) const override { return orden_[static_cast<std::size_t>(pos)]; }
  QString Titulo(int pos) const override { return C(pos).titulo; }
  int Ancho(int pos) const override { return C(pos).ancho; }
  bool Visible(int pos) const override { return C(pos).visible; }
  void PonerAncho(int pos, int ancho) override { C(pos).ancho = ancho; }
  void PonerVisible(int pos, bool visible) override { C(pos).visible = visible; }
  void Mover(int id, int pos) override {
    auto it = std::find(orden_.begin(), orden_.end(), id);
    if (it == orden_.end()) return;
    orden_.erase(it);
    orden_.insert(orden_.begin() + pos, id);
  }
  // Titles in display order.
  QStringList Titulos() const {
    QStringList t;
    for (int pos = 0; pos < Columnas(); ++pos) t << Titulo(pos);
    return t;
  }
  Col& Columna(const QString& titulo) {
    for (Col& c : cols_)
      if (c.titulo == titulo) return c;
    throw std::out_of_range(titulo.toStdString());
  }

 private:
  Col& C(int pos) { return cols_[static_cast<std::size_t>(Id(pos))]; }
  const Col& C(int pos) const { return cols_[static_cast<std::size_t>(Id(pos))]; }

  QString nombre_;
  std::vector<Col> cols_;
  std::vector<int> orden_;
};

}  // namespace app::lists::testing
