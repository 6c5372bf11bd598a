// The spare parts a vehicle uses (RepuMatri): listed, sorted, deleted and
// moved to another vehicle here; written by the warehouse's article editor.
//
// Rows deleted while the vehicle is open are copied first into the local
// journal AuxRepuMatri (their MATRICULA tells the vehicle); the vehicle
// editor's Cancel puts them back (`RestaurarRepuMatri`), its Accept drops
// them (`OlvidarRepuMatri`).
//
// A move keeps the row in a buffer of its own (the journal is not
// touched, so rows deleted earlier are still restored by Cancel), deletes
// it and appends it to the target vehicle in one transaction; it takes
// effect at once. Accept needs a target chosen; clearing the choice
// forgets it.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"

namespace vehicles {

struct TFilaRepuMatri {
  int codigo = 0;
  QString referencia, articulo, marca, modelo, tipo, medida, proveedor;
};

// The sort orders of the list, by column: "Orden_Referencia", ...; "" is
// the table's own order.
const std::vector<std::string>& IndicesRepuMatri();

std::vector<TFilaRepuMatri> FilasRepuMatri(const calc::CalcContext& ctx, int vehiculo, const std::string& indice);

// Delete one row / every row of the vehicle (after the question, caption
// "Atención"), each journalled first. False when declined or nothing was
// deleted.
bool EliminarRepuMatri(const calc::CalcContext& ctx, int linea);
bool EliminarTodosRepuMatri(const calc::CalcContext& ctx, int vehiculo);

// The vehicle's journalled rows: any left; put back (one transaction) and
// dropped from the journal; dropped only.
bool HayRepuMatriEliminados(const calc::CalcContext& ctx, int vehiculo);
void RestaurarRepuMatri(const calc::CalcContext& ctx, int vehiculo);
void OlvidarRepuMatri(const calc::CalcContext& ctx, int vehiculo);

// The move dialog "Mover Repuestos".
class TMoverRepuVehi {
 public:
  TMoverRepuVehi(const calc::CalcContext& ctx, int linea);

  // The candidates of the vehicle list's saved filter, sorted.
  const QStringList& Matriculas() const { return matriculas_; }
  const QStringList& CodigosUnidad() const { return codigos_; }

  // A plate is looked up among all vehicles, a unit code among the
  // candidates (the first found). False when it matches none (the target
  // stays as it was).
  bool ElegirMatricula(const QString& matricula);
  bool ElegirCodUnidad(const QString& cod_unidad);
  // "Eliminar Filtro": the choice is cleared and forgotten.
  void EliminarFiltro();

  int Destino() const { return destino_; }
  const QString& MatriculaDestino() const { return matricula_; }
  const QString& CodUnidadDestino() const { return cod_unidad_; }
  bool PuedeAceptar() const { return destino_ > 0; }
  // Needs the modify right (else the warning) and a target; moves the row.
  bool Aceptar();

 private:
  void Candidatos();
  // The first vehicle the query selects becomes the target.
  bool Tomar(calc::TConsulta& q);

  calc::CalcContext ctx_;
  int linea_;
  QStringList matriculas_, codigos_;
  int destino_ = 0;
  QString matricula_, cod_unidad_;
};

}  // namespace vehicles
