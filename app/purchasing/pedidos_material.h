// The material orders (Pedidos, lines Materiales, receptions Recepcion):
// the simple ordering of parts for a vehicle where the warehouse is not in
// use, with no prices and no stock.
//
// A reception belongs to the line named by its own COD_MAT: editing or
// deleting it works on that line whatever line the screen stands on. Each
// change of a reception, and each deletion of a line or an order, is one
// unit of work. The order is closed ("C") when every ordered quantity has
// arrived; the screen recomputes it when the reception dialog closes.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/warehouse/modo_edicion.h"
#include "app/warehouse/moneda.h"

namespace purchasing {

using engine::TCurrency;
using warehouse::TModoEdicion;

// True when the sums of ordered and received quantities of the order's
// lines are equal.
bool PedidoRecibido(const calc::CalcContext& ctx, int pedido);
// Stores "C" or "P" as PedidoRecibido says (the reception dialog closing);
// the state stored.
QString ActualizarEstadoPedidoMaterial(const calc::CalcContext& ctx, int pedido);
// "Añadir Material" / "Editar Material" on a closed order: "El pedido está
// Cerrado" and false.
bool PedidoMaterialAbierto(const calc::CalcContext& ctx, int pedido);

// Deletes an order with its lines and receptions, in one unit of work.
void BorrarPedidoMaterial(const calc::CalcContext& ctx, int pedido);
// Deletes a line with its receptions, in one unit of work.
void BorrarMaterial(const calc::CalcContext& ctx, int linea);

// An order: its vehicle (with the vehicle's brand, model and company
// copied) and date; a saved order is pending.
struct TDatosPedidoMaterial {
  int vehiculo = 0;
  QDate fecha;
  bool operator==(const TDatosPedidoMaterial&) const = default;
};

// What the material-order editors share: the workstation, the mode, the
// record's CODIGO (0 until an added one is saved) and the values edited.
// Nothing is held while a window is open: closing it needs no undoing.
template <class TDatos>
class TEdicionFichaMaterial {
 public:
  TDatos& Datos() { return datos_; }
  int Codigo() const { return codigo_; }
  TModoEdicion Modo() const { return modo_; }
  bool Cancelar() { return true; }

 protected:
  TEdicionFichaMaterial(const calc::CalcContext& ctx, TModoEdicion modo, int codigo)
      : ctx_(ctx), modo_(modo), codigo_(codigo) {}

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  int codigo_ = 0;
  TDatos datos_;
};

class TEdicionPedidoMaterial : public TEdicionFichaMaterial<TDatosPedidoMaterial> {
 public:
  TEdicionPedidoMaterial(const calc::CalcContext& ctx, TModoEdicion modo, int pedido = 0);
  // "Añadir Pedido", "Editar Pedido", "Eliminar Pedido".
  QString Titulo() const;
  // A vehicle and a date (delete: always).
  bool PuedeAceptar() const;
  // Saves, or (after the question) deletes the order with its lines and
  // receptions.
  bool Aceptar();
};

// A line of an order: reference, material, ordered quantity, notes.
struct TDatosMaterial {
  QString referencia, material, notas;
  std::optional<TCurrency> cantidad;
  bool operator==(const TDatosMaterial&) const = default;
};

class TEdicionMaterial : public TEdicionFichaMaterial<TDatosMaterial> {
 public:
  TEdicionMaterial(const calc::CalcContext& ctx, TModoEdicion modo, int pedido, int linea = 0);
  // "Añadir Material", "Editar Material", "Eliminar Material".
  QString Titulo() const;
  bool PuedeAceptar() const;
  // Saves (a quantity below what arrived is refused: "Cantidad erronea"),
  // or (after the question) deletes the line with its receptions.
  bool Aceptar();

 private:
  int pedido_ = 0;
};

struct TDatosRecepcionMaterial {
  QDate fecha;
  std::optional<TCurrency> cantidad;
  bool operator==(const TDatosRecepcionMaterial&) const = default;
};

class TEdicionRecepcionMaterial : public TEdicionFichaMaterial<TDatosRecepcionMaterial> {
 public:
  // Add a reception to the line with that CODIGO, or edit or delete the
  // reception with that CODIGO (on its own line).
  TEdicionRecepcionMaterial(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion = 0);

  int Linea() const { return linea_; }
  // "Añadir Recepcion" (so written), "Editar Recepción", "Eliminar Recepción".
  QString Titulo() const;

  // A date and a quantity (delete: always).
  bool PuedeAceptar() const;
  // False when refused ("Cantidad erronea", nothing stored), declined or
  // given up on a lock.
  bool Aceptar();

  // For tests: inside the unit of work after the reception row.
  std::function<void()> EntrePasos;

 private:
  void Guardar();
  void Eliminar();

  int linea_ = 0;
  bool hecho_ = false;
};

}  // namespace purchasing
