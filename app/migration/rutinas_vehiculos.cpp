/*
 * Carries out the vehicle and accident steps of the migration levels on the main database. Two of
 * the steps share RecodificarEstadoVehi, which turns flag columns into one state code, and the
 * accident step walks its table row by row because each path depends on its own record.
 */
#include "app/migration/rutinas_vehiculos.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/migration/copia_por_codigo.h"

namespace migracion {
namespace {

void RecodificarEstadoVehi(const TNivelEnCurso& nivel, std::string_view tabla) {
  static constexpr const char* kBanderas[] = {"Disponible", "Accidente", "Averiado", "Baja", "Taller"};
  // The position in kBanderas is the code written, and later passes overwrite earlier ones: with
  // Accidente and Taller both true, pass 1 writes 1 and pass 4 replaces it with 4. Rows with no
  // flag set keep their Estado_Vehi.
  for (int estado = 0; estado < 5; ++estado) {
    calc::TConsulta q(nivel.ctx(), calc::TBase::Principal);
    q.Linea("Update " + std::string(tabla) + " SET Estado_Vehi = :EstadoVehi");
    q.Linea(std::string("Where ") + kBanderas[estado] + " = True");
    q.Param("EstadoVehi").SetAsString(std::to_string(estado));
    q.Ejecutar();
  }
}

}  // namespace

void CopiarFechaAltaMatricula(TNivelEnCurso& nivel) {
  calc::TConsulta q(nivel.ctx(), calc::TBase::Principal, {"Update Matriculas SET Fecha_Matricula = Fecha_Alta"});
  q.Ejecutar();
}

void RutaImagenesAccidentes(TNivelEnCurso& nivel) {
  calc::TTabla t(nivel.ctx(), calc::TBase::Principal, "Accidentes");
  for (t->First(); !t->Eof(); t->Next()) {
    t->Edit();
    const std::string camino = t.Campo("CAMINO").IsNull() ? std::string() : t.Campo("CAMINO").AsString();
    for (const char* n : {"1", "2", "3", "4"}) {
      engine::TField& imagen = t.Campo(std::string("IMAGEN") + n);
      if (imagen.IsNull() || imagen.AsString().empty()) continue;
      // The field keeps what fits.
      const std::string ruta = camino + imagen.AsString();
      imagen.SetAsString(imagen.Size() > 0 ? ruta.substr(0, std::size_t(imagen.Size())) : ruta);
    }
    // Emptied in the same post as the pictures, so going over the row again finds no folder to put
    // in front.
    t.Campo("CAMINO").SetAsString("");
    t->Post();
    nivel.Punto();
  }
}

void RecodificarEstadoVehiculos(TNivelEnCurso& nivel) { RecodificarEstadoVehi(nivel, "Matriculas"); }

void EstadoEmpresaQMantto(TNivelEnCurso& nivel) {
  // The recoding comes first so that the state copied to QMantto is the new code.
  RecodificarEstadoVehi(nivel, "Matriculas");
  const TCopiaPorCodigo vehiculos(nivel.ctx(), "Matriculas", {"EMPRESA", "ESTADO_VEHI"});
  CopiarPorCodigo(nivel, "QMantto", "COD_MATRI", vehiculos, {{"EMPRESA", "EMPRESA"}, {"ESTADO_VEHI", "ESTADO_VEHI"}});
}

}  // namespace migracion
