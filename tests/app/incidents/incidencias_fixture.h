// The accident and fine tests' small world: a vehicle counted in
// kilometres, a workshop, tax and discount rates, an article in the
// warehouse, a driver with only a passport, and accident lines staged
// through the line dialogs' own controllers (the kit's labour and
// external-work lines, the shared material-line editor).
#pragma once

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "app/incidents/editor_accidentes.h"
#include "app/incidents/lineas_accidentes.h"
#include "app/kit/linea_mano_obra.h"
#include "app/kit/linea_trabajo_externo.h"
#include "app/purchasing/linea_material.h"
#include "app/warehouse/moneda.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace incidencias::testing {

using calc::testing::TFila;

// Gives each accident and fine test a freshly filled base and the steps a user would take in the
// dialogs. SetUp inserts the master records and keeps their codes in the members, and the helpers
// use those codes when they open editors. Lines are staged on a TEditorAccidentes that has already
// been shown and are accepted one by one before the accident itself, an order that Ejemplo follows
// from start to end. The counting and text helpers at the end read the tables back, so a test can
// compare what was stored with what was typed.
class IncidenciasTest : public calc::testing::CalcTest {
 protected:
  // The base SetUp comes first because carpeta_ and both workstations' states are used right after
  // it. The two workstations share rights and warehouse setting but have separate program folders,
  // puesto1 and puesto2.
  void SetUp() override {
    CalcTest::SetUp();
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().Derechos = {true, true, true};
    estado2().Derechos = estado().Derechos;
    estado().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto1");
    estado2().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto2");
    estado().Config.Almacen_Repu = estado2().Config.Almacen_Repu = true;
    taller_ = Insertar("Talleres", {{"TALLER", "TALLER NORTE"}});
    iva10_ = Insertar("Impuestos", {{"IMPUESTOS", 10.0}});
    iva21_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    dto10_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
    p_ = Insertar("StockRep", {{"ARTICULO", "PARAGOLPES"}, {"CANTIDAD", 10.0}, {"PRECIO", 15.0}});
    conductor_ = Insertar("Conductores", {{"CONDUCTOR", "ANA RUIZ"}, {"PASAPORTE", "X1234567"},
                                          {"TELEFONO", "912345678"}});
    v_ = Vehiculo("1234-BCD", 100000);
  }
  // The log path is set through a static call and would outlive the test, so it is cleared before
  // the base fixture is torn down.
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    CalcTest::TearDown();
  }

  // Vehicles made here all belong to company 3, so a second one falls in the same company group of
  // a report.
  int Vehiculo(const std::string& matricula, int km, const std::string& estado_vehi = "0") {
    return Insertar("Matriculas", {{"MATRICULA", matricula}, {"CONTROL_MANTTO", 0}, {"KILOMETROS", km},
                                   {"COD_UNIDAD", "U-1"}, {"ESTADO_VEHI", estado_vehi},
                                   {"EMPRESA", 3}, {"S_EMPRESA", "TRANSPORTES SUR"}});
  }

  // ---- Lines through the dialogs' controllers
  int ManoObra(TEditorAccidentes& ed, double horas, double precio, double importe, int dto, int imp,
               calc::CalcContext* ctx = nullptr) {
    // Passing ctx opens the line under another workstation's context while the accident editor
    // stays the same.
    kit::TLineaManoObra l(ctx ? *ctx : this->ctx(), ed,
                          DescripcionLineasAccidente(TTipoLineasAccidente::ManoObra), 1);
    l.Mostrar();
    l.Horas = horas;
    l.Precio = precio;
    l.Importe = importe;
    // Fields are assigned directly, so the step for leaving hours or price has to be called by
    // hand. With 2.5 hours at 20 and no amount it gives 50; with both at zero the typed amount
    // stays.
    l.SalirHorasPrecio();
    l.TipoDescuento = dto;
    l.TipoImpuesto = imp;
    EXPECT_TRUE(l.Aceptar());
    return l.Linea();
  }
  int Pieza(TEditorAccidentes& ed, int articulo, double cantidad, double precio) {
    purchasing::TEdicionLineaMaterial l(ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuAccidentes"),
                                        purchasing::TModoEdicion::Anadir, 0, PadreRepuAccidentes(ctx(), ed));
    EXPECT_TRUE(l.ElegirArticulo(articulo));
    l.Datos().almacen = true;
    l.Datos().cantidad = warehouse::Moneda(cantidad);
    // Set after the article is chosen, so the price passed in is the one that counts.
    l.Datos().precio = warehouse::Moneda(precio);
    l.Datos().tipo_descuento = 0;
    l.Datos().tipo_impuesto = iva21_;
    EXPECT_TRUE(l.Aceptar());
    // The shared material editor works on ed.Edicion() and not on the accident editor, which
    // therefore has to be told that its lines changed.
    ed.LineaCambiada();
    return l.Linea();
  }
  void EliminarPieza(TEditorAccidentes& ed, int linea) {
    purchasing::TEdicionLineaMaterial l(ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuAccidentes"),
                                        purchasing::TModoEdicion::Eliminar, linea, PadreRepuAccidentes(ctx(), ed));
    EXPECT_TRUE(l.Aceptar());
    ed.LineaCambiada();
  }
  int TrabajoExterno(TEditorAccidentes& ed, double horas, double precio, double materiales) {
    kit::TLineaTrabajoExterno l(ctx(), ed, DescripcionLineasAccidente(TTipoLineasAccidente::TrabajoExterno), 1);
    l.Mostrar();
    l.ElegirTaller(taller_);
    l.HorasTaller = horas;
    l.PrecioHora = precio;
    l.TipoDesctoMob = dto10_;
    l.TipoImpuMob = iva21_;
    l.ImporteMat = materiales;
    l.TipoDesctoMat = 0;
    l.TipoImpuMat = iva21_;
    // "Aceptar" waits for the exit date (kept empty here, as before).
    EXPECT_FALSE(l.AceptarHabilitado());
    // The exit date is filled just long enough to see the button enabled, then cleared. Aceptar
    // still takes the line without it, so the stored external work has no end date until a test
    // sets one.
    l.FechaFin = l.FechaIni;
    EXPECT_TRUE(l.AceptarHabilitado());
    l.FechaFin = QDate();
    EXPECT_TRUE(l.Aceptar());
    return l.Linea();
  }
  // Mostrar loads the stored line first, so the other values are accepted as they were and only
  // the hours differ.
  void CambiarHorasExterno(TEditorAccidentes& ed, int linea, double horas) {
    kit::TLineaTrabajoExterno l(ctx(), ed, DescripcionLineasAccidente(TTipoLineasAccidente::TrabajoExterno), 2,
                                linea);
    l.Mostrar();
    l.HorasTaller = horas;
    EXPECT_TRUE(l.Aceptar());
  }

  // The accident of the commit example, left open (no exit date): one line
  // of each kind.
  int Ejemplo() {
    TEditorAccidentes ed(ctx(), 1, v_);
    ed.Mostrar();
    ed.Datos.Fecha = QDate(2025, 3, 1);
    ed.Datos.EntraTaller = QDate(2025, 3, 1);
    ed.Datos.Kilometros = 101500;
    ed.ElegirTaller(taller_);
    // With discount and tax: labour 50 - 10% + 21% = 54.45, parts 30 + 21% = 36.30, external
    // labour 120 - 10% + 21% = 130.68, external materials 50 + 21% = 60.50; 281.93 in all.
    mano_ = ManoObra(ed, 2.5, 20, 0, dto10_, iva21_);
    pieza_ = Pieza(ed, p_, 2, 15);
    externo_ = TrabajoExterno(ed, 3, 40, 50);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Accidente();
  }
  // The result of Aceptar is returned unchecked, so a test can expect a refusal as well. The
  // accident must belong to v_.
  bool Salida(int accidente, const QDate& salida) {
    TEditorAccidentes ed(ctx(), 2, v_, accidente);
    ed.Mostrar();
    ed.Datos.SaleTaller = salida;
    return ed.Aceptar();
  }

  // Adds up the line rows held in the local base, whatever accident they belong to.
  int Journals() {
    int n = 0;
    for (const char* t : {"AuxRepuAccidentes", "AuxHorasRepAcci", "AuxRepExternaAcci"}) {
      n += Contar(t, "", calc::TBase::Local);
    }
    return n;
  }
  // Counts rows of the main tables that carry one of the three action marks; a null Accion matches
  // none of them.
  int Marcadas() {
    int n = 0;
    for (const char* t : {"RepuAccidentes", "HorasRepAccidentes", "RepExternaAcci"}) {
      n += Contar(t, "Where Accion = 'A' or Accion = 'M' or Accion = 'E'");
    }
    return n;
  }
  // A missing row and an empty text both come back as an empty string, so check for null with
  // EsNulo instead.
  std::string Texto(const std::string& tabla, int codigo, const std::string& campo) {
    const auto t = Textos(tabla, campo, Donde("Codigo", codigo));
    return t.empty() ? std::string() : t.front();
  }
  static std::string Donde(const std::string& campo, int valor) {
    return "Where " + campo + " = " + std::to_string(valor);
  }
  // A file of the test folder with some bytes (or of the given size,
  // sparse); its full path.
  QString Fichero(const QString& relativa, qint64 tamano = 16) {
    const QString ruta = QString::fromStdString(carpeta_) + "/" + relativa;
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(16, 'x'));
    // Cuts or extends the 16 bytes just written: a size of 0 leaves an empty file, a large one
    // adds zeros after the first 16 bytes.
    f.resize(tamano);
    return ruta;
  }

  // Codes of the inserted records, valid after SetUp. The three line codes below stay 0 until
  // Ejemplo has run.
  int taller_ = 0, iva10_ = 0, iva21_ = 0, dto10_ = 0, p_ = 0, conductor_ = 0, v_ = 0;
  int mano_ = 0, pieza_ = 0, externo_ = 0;
};

}  // namespace incidencias::testing
