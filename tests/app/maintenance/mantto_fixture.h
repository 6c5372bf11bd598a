// The maintenance tests' small world: vehicles, tasks, intervals, a
// workshop, an article in the warehouse, and line helpers that stage lines
// of an open record the way the line forms do (the row written with its
// flag, then journalled in the record's staged-edit session).
#pragma once

#include "app/maintenance/editor_mantenimiento.h"
#include "app/maintenance/intervalos_mantto.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace mantto::testing {

using calc::testing::TFila;

// Builds the data the maintenance tests share and offers short ways to write to it and read it
// back. SetUp prepares two workstation states with equal rights and separate settings folders,
// plus a workshop. The line helpers write a row and note it in the editor's session, leaving the
// test to accept or cancel the record. The counting helpers then tell whether flags or journal
// rows remain.
class ManttoTest : public calc::testing::CalcTest {
 protected:
  // The base SetUp comes first, because the paths below are built on the test's folder.
  void SetUp() override {
    CalcTest::SetUp();
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().Derechos = {true, true, true};
    estado2().Derechos = estado().Derechos;
    estado().PantallaActual = estado2().PantallaActual = 15;
    // Each workstation's settings (DatosLocales\Config.ini) in the test's folder.
    estado().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto1");
    estado2().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto2");
    taller_ = Insertar("Talleres", {{"TALLER", "TALLER NORTE"}});
  }

  // Clears the error log path, which is not tied to this object, before the base takes down the
  // test's surroundings.
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    CalcTest::TearDown();
  }

  // Control 0 follows kilometres, 1 hours and 2 both. The extra fields are added after the
  // standard ones, and the new row's code is returned.
  int Vehiculo(const std::string& matricula, int control, int km, double horas = 0, TFila extra = {}) {
    TFila fila = {{"MATRICULA", matricula}, {"CONTROL_MANTTO", control}, {"KILOMETROS", km},
                  {"TOTAL_HORAS", horas},   {"COD_UNIDAD", "U-1"},       {"ESTADO_VEHI", "0"}};
    fila.insert(fila.end(), extra.begin(), extra.end());
    return Insertar("Matriculas", fila);
  }
  int TareaCatalogo(const std::string& nombre) { return Insertar("TareasMantto", {{"TAREA", nombre}}); }
  // An interval written as the interval dialog writes it, scope 0.
  void Plan(int vehiculo, int tarea, TPeriodos p) {
    TIntervaloMantto d(ctx(), 1, vehiculo);
    d.Mostrar();
    d.ElegirTarea(tarea);
    d.Periodos = p;
    d.Alcance = 0;
    // ASSERT leaves Plan but not the test that called it, which goes on without the interval.
    ASSERT_TRUE(d.Aceptar());
  }
  // Both workstations get the same day, so neither works with a different today.
  void Hoy(const QDate& dia) {
    estado().Reloj.Fijar(dia);
    estado2().Reloj.Fijar(dia);
  }

  // ---- Staged lines of an open record
  const calc::TTablaLineas& Lineas(int i) const { return TipoEdicionMantto().lineas[static_cast<std::size_t>(i)]; }
  // With 3 hours at 20, a 10 % discount and 21 % tax: amount 60, discount 6, base 54, tax 11.34,
  // total 65.34.
  int ManoObra(TEditorMantenimiento& ed, double horas, double precio, double dto, double imp) {
    const double importe = horas * precio, descuento = importe * dto / 100, base = importe - descuento,
                 impuestos = base * imp / 100;
    const int linea = Insertar("HorasRepMantto", {{"MATRICULA", ed.Vehiculo().Codigo}, {"COD_MANTTO", ed.Registro()},
                                                  {"HORAS_TRABAJO", horas}, {"PRECIO_HORA", precio},
                                                  {"IMPORTE", importe}, {"DESCUENTO", descuento},
                                                  {"BASE_IMPONIBLE", base}, {"IMPUESTOS", impuestos},
                                                  {"TOTAL", base + impuestos}, {"ACCION", "A"}});
    // The row is inserted first because the journal entry needs its code. Index 1 is the labour
    // table and index 0 the parts table.
    ed.Edicion().AnotarLinea(Lineas(1), linea, calc::TAccionLinea::Anadir);
    ed.LineaCambiada();
    return linea;
  }
  // Has no discount, so the base equals the amount: 4 at 12.50 with 21 % gives 50, 10.50 and
  // 60.50. The almacen flag goes into DESCONT_ALMA, which marks the part as taken from the
  // warehouse.
  int Pieza(TEditorMantenimiento& ed, int articulo, double cantidad, double precio, double imp, bool almacen = true) {
    const double importe = cantidad * precio, impuestos = importe * imp / 100;
    const int linea = Insertar("RepuMantto", {{"MATRICULA", ed.Vehiculo().Codigo}, {"COD_MANTTO", ed.Registro()},
                                              {"COD_ARTICULO", articulo}, {"CANTIDAD", cantidad}, {"PRECIO", precio},
                                              {"IMPORTE", importe}, {"BASE_IMPONIBLE", importe},
                                              {"IMPUESTOS", impuestos}, {"TOTAL", importe + impuestos},
                                              {"DESCONT_ALMA", almacen}, {"REPUESTOS", "FILTRO"}, {"ACCION", "A"}});
    ed.Edicion().AnotarLinea(Lineas(0), linea, calc::TAccionLinea::Anadir);
    ed.LineaCambiada();
    return linea;
  }
  void Modificar(TEditorMantenimiento& ed, const std::string& tabla, int i, int linea, const TFila& valores) {
    // Noted before the row is changed, while it still holds the values that a Cancel has to
    // restore. The index must belong to the same table as tabla, since nothing here compares them.
    ed.Edicion().AnotarLinea(Lineas(i), linea, calc::TAccionLinea::Modificar, true);
    TFila v = valores;
    v.push_back({"ACCION", "M"});
    Cambiar(tabla, linea, v);
    ed.LineaCambiada();
  }
  void Eliminar(TEditorMantenimiento& ed, const std::string& tabla, int i, int linea) {
    // Also noted before the write: after Borrar there would be no row left to journal.
    ed.Edicion().AnotarLinea(Lineas(i), linea, calc::TAccionLinea::Eliminar);
    Borrar(tabla, linea);
    ed.LineaCambiada();
  }

  // A record added and accepted through the editor.
  int Registro(int vehiculo, const QDate& fecha, int km, double horas, const std::vector<int>& tareas) {
    // Uses an editor of its own, which is gone by the time the code is returned, so the test can
    // open the record afresh.
    TEditorMantenimiento ed(ctx(), 1, vehiculo);
    ed.Mostrar();
    ed.Datos.Fecha = fecha;
    ed.Datos.Kilometros = km;
    ed.Datos.Horas = horas;
    ed.ElegirTaller(taller_);
    for (int t : tareas) EXPECT_TRUE(ed.AnadirTarea(t));
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a failure the code is returned all the same.
    EXPECT_TRUE(ed.Aceptar());
    return ed.Registro();
  }

  // Adds up the rows of the six local journal tables; 0 means that no staged change is pending.
  int Journals() {
    int n = 0;
    for (const char* t : {"AuxHorasRepMantto", "AuxRepuMantto", "AuxTarManReali", "AuxOtrasTarManReali",
                          "AuxRepExtMantto", "AuxPromedioMantto"}) {
      n += Contar(t, "", calc::TBase::Local);
    }
    return n;
  }
  // Rows of the record's tables still carrying a staging flag.
  int Marcadas() {
    int n = 0;
    for (const char* t : {"HorasRepMantto", "RepuMantto", "RepExternaMantto", "TareasManttoRealizadas",
                          "OtrasTarManttoReali"}) {
      n += Contar(t, "Where Accion = 'A' or Accion = 'M' or Accion = 'E'");
    }
    return n;
  }
  // Gives -1 when the vehicle has no ProxMantto row for the task, as NumDonde does.
  double KmProx(int vehiculo, int tarea) {
    return NumDonde("ProxMantto", "KMPROXMANTTO", vehiculo, tarea);
  }
  // Works for tables whose task column is Cod_Tarea, so not for IntervalosMantto. The -1 for a
  // missing row keeps it apart from a stored 0.
  double NumDonde(const std::string& tabla, const std::string& campo, int vehiculo, int tarea) {
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select * Into Memory DbP from " + tabla, "Where Matricula = :v and Cod_Tarea = :t"});
    q.Param("v").SetAsInteger(vehiculo);
    q.Param("t").SetAsInteger(tarea);
    q.Abrir();
    return q.q().IsEmpty() ? -1 : calc::Numero(q.Campo(campo));
  }
  // A null date comes back when there is no row for the vehicle and task.
  QDate FechaDonde(const std::string& campo, int vehiculo, int tarea) {
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select * Into Memory DbP from ProxMantto", "Where Matricula = :v and Cod_Tarea = :t"});
    q.Param("v").SetAsInteger(vehiculo);
    q.Param("t").SetAsInteger(tarea);
    q.Abrir();
    return q.q().IsEmpty() ? QDate() : calc::Fecha(q.Campo(campo));
  }
  static std::string Donde(const std::string& campo, int valor) { return "Where " + campo + " = " + std::to_string(valor); }

  // The editor tests choose this workshop before they accept a new record.
  int taller_ = 0;
};

}  // namespace mantto::testing
