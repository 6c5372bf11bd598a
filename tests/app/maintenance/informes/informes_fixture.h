// The report tests' world: vehicles of two companies, maintenance records
// written straight into the tables with their tasks, other tasks and cost
// lines (figures given, as the line editors leave them), equipment mounted
// on a vehicle with its own records, and a reader of the staged rows.
#pragma once

#include <string>
#include <vector>

#include "app/maintenance/comun_mantto.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "tests/app/maintenance/mantto_fixture.h"

namespace mantto::testing {

// A staged ListaMantto row.
struct TFilaListaMantto {
  std::string Matricula, Unidad, Empresa, Taller, Observaciones;
  int Vehiculo = 0, Registro = 0, Orden = 0, Km = 0;
  QDate Fecha;
  bool operator==(const TFilaListaMantto&) const = default;
};

class InformesTest : public ManttoTest {
 protected:
  int VehiculoDe(const std::string& matricula, const std::string& empresa, int codEmpresa = 0, TFila extra = {}) {
    TFila f = {{"S_EMPRESA", empresa}, {"EMPRESA", codEmpresa}, {"S_MARCA", "PEGASO"},
               {"S_MODELO", "TRONER"},  {"S_TIPOVEHI", "CAMION"}};
    f.insert(f.end(), extra.begin(), extra.end());
    return Vehiculo(matricula, 0, 100000, 0, f);
  }
  // A record of the vehicle; `taller` 0: the fixture's workshop.
  int Mantto(int vehiculo, const QDate& fecha, int km, const std::string& notas = {}, int taller = 0) {
    TFila f = {{"MATRICULA", vehiculo}, {"KILOMETROS", km}, {"TALLER", taller > 0 ? taller : taller_},
               {"S_TALLER", "TALLER NORTE"}, {"FACTURA", "F-" + std::to_string(km)}, {"HORAS", 1.5}};
    if (fecha.isValid()) f.push_back({"FECHA", calc::DiaMotor(fecha)});
    if (!notas.empty()) f.push_back({"OBSERVACIONES", notas});
    return Insertar("Mantenimiento", f);
  }
  void TareaHecha(int vehiculo, int registro, int tarea, const std::string& texto, const QDate& fecha,
                  bool otra = false) {
    Insertar(otra ? "OtrasTarManttoReali" : "TareasManttoRealizadas",
             {{"MATRICULA", vehiculo}, {"COD_MANTTO", registro}, {"TAREA", tarea}, {"S_TAREA", texto},
              {"FECHA", calc::DiaMotor(fecha)}, {"S_MATRICULA", "X"}});
  }
  // A labour line of `horas` x `precio`, discount and tax rates in %
  // (their catalogue codes `codDto`, `codImp`, 0 none).
  int ManoObraDe(int vehiculo, int registro, double horas, double precio, double dto = 0, double imp = 0,
                 int codDto = 0, int codImp = 0) {
    const double importe = horas * precio, descuento = importe * dto / 100, base = importe - descuento,
                 impuestos = base * imp / 100;
    return Insertar("HorasRepMantto",
                    {{"MATRICULA", vehiculo}, {"COD_MANTTO", registro}, {"HORAS_TRABAJO", horas},
                     {"PRECIO_HORA", precio}, {"IMPORTE", importe}, {"DESCUENTO", descuento},
                     {"BASE_IMPONIBLE", base}, {"IMPUESTOS", impuestos}, {"TOTAL", base + impuestos},
                     {"S_OPERARIO", "PEPE"}, {"TIPO_DESCUENTO", codDto}, {"TIPO_IMPUESTO", codImp}});
  }
  int MaterialDe(int vehiculo, int registro, double cantidad, double precio, double imp = 0,
                  const std::string& nombre = "FILTRO") {
    const double importe = cantidad * precio, impuestos = importe * imp / 100;
    return Insertar("RepuMantto", {{"MATRICULA", vehiculo}, {"COD_MANTTO", registro}, {"CANTIDAD", cantidad},
                            {"PRECIO", precio}, {"IMPORTE", importe}, {"BASE_IMPONIBLE", importe},
                            {"IMPUESTOS", impuestos}, {"TOTAL", importe + impuestos}, {"REPUESTOS", nombre}});
  }
  // External work: a labour part and a material part, no discount or tax.
  void TrabajoExternoDe(int vehiculo, int registro, double mob, double mat) {
    Insertar("RepExternaMantto", {{"MATRICULA", vehiculo}, {"COD_MANTTO", registro}, {"IMPORTE_MOB", mob},
                                  {"BASE_IMPONIBLE_MOB", mob}, {"TOTAL_MOB", mob}, {"IMPORTE_MAT", mat},
                                  {"BASE_IMPONIBLE_MAT", mat}, {"TOTAL_MAT", mat}, {"TOTAL", mob + mat},
                                  {"S_TALLER", "TALLER SUR"}, {"TRABAJO", "CAJA DE CAMBIOS"}});
  }
  int Equipo(int vehiculo, const std::string& codigo, const std::string& empresa) {
    return Insertar("Equipos1", {{"MATRI_VEHI", vehiculo}, {"COD_EQUIPO", codigo}, {"S_EMPRESA", empresa},
                                 {"MATRI_EQUI", "EQ-" + codigo}, {"S_TIPO_EQUI", "GRUA"}});
  }
  int ManttoEquipo(int equipo, const QDate& fecha, const std::string& notas) {
    return Insertar("ManttoEquipos", {{"COD_EQUIPO", equipo}, {"FECHA", calc::DiaMotor(fecha)}, {"NOTAS", notas},
                                      {"TALLER", taller_}, {"S_TALLER", "TALLER NORTE"}, {"HORAS", 12.0},
                                      {"FACTURA", "F-900"}});
  }

  // The staged rows in the order of `indice` (empty: as staged).
  std::vector<TFilaListaMantto> Lista(const std::string& indice = {}) {
    calc::TTabla t(ctx(), calc::TBase::Local, "ListaMantto");
    if (!indice.empty()) t->SetIndexName(indice);
    std::vector<TFilaListaMantto> filas;
    for (t->First(); !t->Eof(); t->Next()) {
      auto texto = [&](const char* c) { return calc::Texto(t.Campo(c)).toStdString(); };
      filas.push_back({texto("S_MATRICULA"), texto("COD_UNIDAD"), texto("EMPRESA"), texto("TALLER"),
                       texto("OBSERVACIONES"), calc::Entero(t.Campo("MATRICULA")),
                       calc::Entero(t.Campo("COD_MANTTO")), calc::Entero(t.Campo("ORDEN")),
                       calc::Entero(t.Campo("KILOMETROS")), calc::Fecha(t.Campo("FECHA"))});
    }
    return filas;
  }
  std::vector<int> Registros(const std::string& indice = {}) {
    std::vector<int> r;
    for (const TFilaListaMantto& f : Lista(indice)) r.push_back(f.Registro);
    return r;
  }
};

}  // namespace mantto::testing
