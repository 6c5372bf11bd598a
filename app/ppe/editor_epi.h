// The issue editor of protective equipment: one line of DatosEpi, one item
// handed to one person, from the item catalogue (EquiposEpi) or from the
// warehouse (StockRep, when Almacen_Repu is on). Four modes: add (also the
// next line through "Continuar"), edit, delete and renew an expired line.
//
// Accept runs as one transaction of the main database (and one of the
// local one, for the journal and the receipt row): the line is written
// under the code its post gives it, journalled through one editing session
// of the kind "Datos_Epi" (calc::TEdicionDocumento), whose Accept applies
// the line's stock effect once (from the line at opening to the line at
// Accept, the whole quantity for a new line) under the article's lock,
// rebuilds its SalidaRep rows and clears its flag; then the line's notice
// (CaducaEpi) is refreshed, a new line gets its delivery-receipt row
// (AuxEpi) and a renewal moves the expired line and its person to history
// and drops its notice. Any failure rolls everything back.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/historico.h"
#include "app/catalogues/editor_equipos_epi.h"

namespace ppe {

enum class TModoEpi { Anadir = 1, Editar = 2, Eliminar = 3, Renovar = 4 };

// The "Datos_Epi" kind and its one line table.
const calc::TTipoDocumento& TipoDocumentoEpi();
const calc::TTablaLineas& LineasEpi();
// The history set of the lines: no history key, the person as master.
const calc::TConjuntoHistorico& ConjuntoHistoricoEpi();
// Moves line `linea` to HistoDatosEpi (its person to HistoConductores) and
// drops its notice, in one transaction (joining the caller's); whether it
// moved.
bool MoverLineaAHistorico(const calc::CalcContext& ctx, int linea,
                          const std::function<void(int)>& tras_copiar = {});

// Appends line `linea` to the rows of the next delivery receipt (AuxEpi,
// ACTA_ENTREGA on).
void AnotarActaEntregaEpi(const calc::CalcContext& ctx, int linea);

// The person the line belongs to, as the line copies it.
struct TPersonaEpi {
  int codigo = 0;
  QString nombre, s_empresa, nif, pasaporte, per_residencia, s_cargo, estado;
  int empresa = 0, cargo = 0;
};
TPersonaEpi LeerPersonaEpi(const calc::CalcContext& ctx, int persona);

// The line's working values.
struct TLineaEpi {
  QDate entrega;
  bool almacen = false;  // DESCONT_ALMA
  int equipo = 0;        // COD_EQUIPO: an EquiposEpi or a StockRep code
  QString nombre;        // S_EQUIPO
  QString referencia, tipo, medida, cod_barras, notas;
  int grupo = 0;
  QString s_grupo;
  int proveedor = 0;
  QString s_proveedor;
  int vida = 0;
  QString tiempo = QStringLiteral("A");
  double cantidad = 0, precio = 0;
  int tipo_descuento = 0, tipo_impuesto = 0;
  bool operator==(const TLineaEpi&) const = default;
};

class TEditorEpi {
 public:
  // persona: the person's Conductores.CODIGO; linea: the line (edit,
  // delete) or the expired line (renew).
  TEditorEpi(const calc::CalcContext& ctx, TModoEpi modo, int persona, int linea = 0);

  // Opens the mode: a new line delivered today (a catalogue line, life in
  // years); the stored line; a renewal prefilled from the expired line.
  void Mostrar();
  TModoEpi Modo() const { return modo_; }
  QString Titulo() const;
  const TPersonaEpi& Persona() const { return persona_; }

  TLineaEpi Datos;

  // The warehouse choice is offered when the warehouse is in use, in add
  // mode only (a line keeps its source).
  bool OrigenHabilitado() const;
  void ElegirOrigen(bool almacen);
  // A catalogue item / a warehouse article (false: none such).
  bool ElegirEquipo(int codigo);
  bool ElegirArticulo(int codigo);
  bool ElegirCodBarras(const QString& cod_barras);
  // The warehouse quantity of the chosen article (0 for a catalogue line).
  double Existencias() const;
  // The text warning that the person already holds the item (empty when not).
  QString AvisoDuplicado() const;

  catalogos::TImportesEpi Importes() const;
  double Importe() const { return Datos.cantidad * Datos.precio; }
  QDate Caducidad() const;

  bool PuedeAceptar() const;
  bool HayCambios() const { return !(Datos == abierto_); }
  // The check of a warehouse quantity: the message, empty when it may be
  // saved (the stock is read now; Accept checks it again under the lock).
  QString ComprobarCantidad() const;
  // Saves (delete: after the question). False when refused or failed, the
  // message shown and nothing written.
  bool Aceptar();
  // Saves a new line and opens the next one for the same person (the family
  // kept); false when refused.
  bool Continuar();

  int Linea() const { return linea_; }
  bool Guardado() const { return guardado_; }

  // Runs at named steps inside Accept's transaction ("linea", "stock",
  // "historico"); tests throw from it.
  std::function<void(const std::string& paso)> Paso;

 private:
  void Abrir();
  void LeerLinea(int linea);
  void EscribirLinea(bool nueva);
  double ExistenciasArticulo(int articulo) const;

  calc::CalcContext ctx_;
  TModoEpi modo_;
  int persona_codigo_;
  int linea_;
  int caducada_ = 0;  // renew: the expired line
  TPersonaEpi persona_;
  TLineaEpi abierto_;
  bool guardado_ = false;
};

}  // namespace ppe
