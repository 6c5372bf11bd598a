// The control record editor: adds, edits, deletes and renews the control of
// one type of a vehicle or a machine (one row per master record and type,
// on either side of TLadoControles), with
// its amounts, documents, expiry notice and notes. A renewal sends the
// period it closes, its notes and the vehicle to history.
//
// Every Accept is one unit of work: the row, its notice, its notes and the
// history copies are all written, or nothing is.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "app/calc/calc_context.h"
#include "app/controls/lado_controles.h"

namespace controles {

enum class TModoControl { Anadir = 1, Editar = 2, Eliminar = 3, Renovar = 4 };

// The working values of the editor's inputs.
struct TDatosControl {
  int tipo = 0;
  QString s_tipo;
  int empresa = 0;
  QString s_empresa;
  QString poliza;
  QDate renovacion, caducidad;
  double importe = 0, emisiones = 0, descuento = 0, tasa_trafico = 0, consorcio = 0;
  int tipo_impuesto = 0;
  QString anverso, reverso, observaciones;

  bool operator==(const TDatosControl&) const = default;
};

// Money of a control: base = amount + emissions - discount; taxes = base x
// rate / 100; total = base + taxes + traffic fee + consortium.
struct TImportesControl {
  double base = 0, porcentaje = 0, impuestos = 0, total = 0;
};
TImportesControl CalcularImportes(const TDatosControl& d, double porcentaje);

class TEditorControl {
 public:
  // `tipo`: the control type of the vehicle's control (modes 2 to 4).
  TEditorControl(const calc::CalcContext& ctx, TModoControl modo, int vehiculo, int tipo = 0);
  // The control of a side's master record (a vehicle or a machine).
  TEditorControl(const TLadoControles& lado, const calc::CalcContext& ctx, TModoControl modo, int maestro,
                 int tipo = 0);

  // Prepares the mode: the stored row (edit, delete, renew), the default
  // tax (add), the renewal proposal (renew). False when the control is
  // missing.
  bool Mostrar();
  QString Titulo() const;

  TDatosControl Datos;
  void ElegirTipo(int codigo);
  void ElegirEmpresa(int codigo);
  // 0 clears the tax.
  void ElegirImpuesto(int codigo);
  TImportesControl Importes() const;

  bool PuedeAceptar() const;
  // Checks and saves (delete: asks first); false when refused, cancelled or
  // failed (the failure shown, nothing written).
  bool Aceptar();
  bool Renovado() const { return renovado_; }
  TModoControl Modo() const { return modo_; }
  int Vehiculo() const { return vehiculo_; }
  const TLadoControles& Lado() const { return lado_; }

  // For tests: runs inside the Accept's unit of work after each named step
  // ("guardado", "historico").
  std::function<void(std::string_view paso)> TrasPaso;

 private:
  bool Existe(int tipo) const;
  void Guardar();
  void CopiarAHistorico();
  void Paso(std::string_view paso) const {
    if (TrasPaso) TrasPaso(paso);
  }

  // The master's key and the type of the control, as " Where ..." text.
  std::string DondeControl() const;

  const TLadoControles& lado_;
  calc::CalcContext ctx_;
  TModoControl modo_;
  int vehiculo_;
  int tipo_abierto_;
  TDatosControl abierto_;
  bool renovado_ = false;
};

}  // namespace controles
